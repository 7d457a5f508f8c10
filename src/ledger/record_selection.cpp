/*
 * Works out which records one view of the ledger holds and returns their 1-based indexes.
 * SelectRecords turns the list kind into a test and runs it over the records in registration
 * order; for the search kinds that test is IsSearchHit, which takes its field from SearchedField.
 * Only the sorted view rearranges the result afterwards, by FirstByteRank.
 */
#include "ledger/record_selection.h"

#include <algorithm>

#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::ledger {
namespace {

// The place of an ID's first byte in the sorted view; bytes outside the listed ranges share
// the last place.
int FirstByteRank(std::string_view id) {
  // The cast keeps high bytes positive: 0xB1 ranks 177, not -79. An empty ID becomes 0, outside
  // both ranges, and so ranks 256.
  const int c = id.empty() ? 0 : static_cast<unsigned char>(id[0]);
  if ((c >= 33 && c <= 126) || c >= 161) return c;
  return 256;
}

}  // namespace

bool IsGroupKind(int list_kind) {
  return list_kind >= kListFirstGroup && list_kind <= kListLastGroup;
}

bool IsSearchKind(int list_kind) { return list_kind >= kListIdHits && list_kind <= kListDateHits; }

std::string_view SearchedField(const ledger::IdRecord& record, int list_kind) {
  switch (list_kind) {
    case kListIdHits: return record.Id();
    case kListHandleHits: return record.Handle();
    case kListMemoHits: return record.Memo();
    default: return record.Date();
  }
}

bool IsSearchHit(const ledger::IdRecord& record, int list_kind, std::string_view text) {
  const std::string_view field = SearchedField(record, list_kind);
  if (text.empty()) return !text::Trim(field).empty();
  return text::ContainsText(field, text);
}

std::vector<int> SelectRecords(const ledger::Ledger& ledger, int list_kind,
                               std::string_view search_text, int taking_part) {
  // A negative taking_part counts as 0, and the loop below then takes nothing.
  const int last = std::min(ledger.RecordCount(), std::max(taking_part, 0));
  std::vector<int> out;
  const auto take_if = [&](auto&& wanted) {
    for (int k = 1; k <= last; ++k) {
      if (wanted(ledger.Record(k))) out.push_back(k);
    }
  };
  if (list_kind == kListAll || list_kind == kListSorted) {
    take_if([](const ledger::IdRecord&) { return true; });
    if (list_kind == kListSorted) {
      // The sort must be stable because only first bytes are compared: "B2" registered before "B1"
      // stays before it.
      std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        return FirstByteRank(ledger.Record(a).Id()) < FirstByteRank(ledger.Record(b).Id());
      });
    }
  } else if (IsGroupKind(list_kind)) {
    // One character is enough since group kinds stop at 9: kind 3 looks for '3'.
    const char digit = static_cast<char>('0' + list_kind);
    take_if([&](const ledger::IdRecord& r) { return r.Group()[0] == digit; });
  } else if (IsSearchKind(list_kind)) {
    take_if([&](const ledger::IdRecord& r) { return IsSearchHit(r, list_kind, search_text); });
  }
  return out;
}

}  // namespace vorn::ledger
