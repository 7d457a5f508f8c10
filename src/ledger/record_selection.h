// Which records a view of the ledger holds, and in what order: the list window shows them
// (capped at its row limit), printing and export take them all.
#pragma once

#include <limits>
#include <string_view>
#include <vector>

#include "ledger/id_record.h"
#include "ledger/ledger.h"

namespace vorn::ledger {

// ListKind values.
inline constexpr int kListNothing = -10;
inline constexpr int kListAll = 0;
inline constexpr int kListSorted = -1;
inline constexpr int kListSearchRequested = 66;
inline constexpr int kListFirstGroup = 1;
inline constexpr int kListLastGroup = 9;
inline constexpr int kListIdHits = 10;
inline constexpr int kListHandleHits = 11;
inline constexpr int kListMemoHits = 12;
inline constexpr int kListDateHits = 13;

inline constexpr int kListRowLimit = 1999;

bool IsGroupKind(int list_kind);
bool IsSearchKind(int list_kind);

// The field a search kind (10..13) looks in, as stored.
std::string_view SearchedField(const ledger::IdRecord& record, int list_kind);

// A search hit: an empty text takes the records whose field is not blank; any other text
// must occur in the field as stored (exact, case-sensitive), starting on one of its
// characters: "A" is not found in the trail byte of "ア".
bool IsSearchHit(const ledger::IdRecord& record, int list_kind, std::string_view text);

// The 1-based record indexes of the view `list_kind`, in the order they are listed:
// 0 all in registration order; -1 grouped by the first byte of the ID (33..126, then
// 161..255, registration order within one byte; IDs beginning with any other byte follow,
// in registration order); 1..9 one group; 10..13 the search hits of `search_text`.
// Only records 1..`taking_part` take part. Any other kind selects nothing.
std::vector<int> SelectRecords(const ledger::Ledger& ledger, int list_kind,
                               std::string_view search_text,
                               int taking_part = std::numeric_limits<int>::max());

}  // namespace vorn::ledger
