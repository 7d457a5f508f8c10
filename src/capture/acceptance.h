// The acceptance path of every captured entry, the comparison with the ledger and the
// online registration and notes. An entry is prepared on any thread (the checks and, for a
// read, the ledger's marks: nothing but the ledger, which does not change during a parse, is
// read) and taken on the calling thread in the order of the lines, where everything that
// changes the lists, the ledger or the files is done and the user is told of what failed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "capture/capture_context.h"
#include "capture/rule_io.h"

namespace vorn::capture {

// What the rest of the path needs of an entry that passed the checks: what a merge with an
// earlier line of the ID needs of it as it was built, and whether the ledger marked it.
struct EntryFacts {
  bool has_handle = false;
  bool bulletin = false;  // mode 2: a bulletin-board entry, whose handle line follows
  bool marked = false;
};

// The checks; nullopt when they refuse the entry. Only a merge reads `bulletin`: it is worked
// out in mode 2 alone.
std::optional<EntryFacts> CheckEntry(std::string_view entry, ParseMode mode, EntryChecks checks);

// The checks, and in mode 3 the ledger's marks, made on `entry` in place. A mode 2 entry is
// marked at its turn only if it is listed: most merge, and a merged entry needs no marks.
std::optional<EntryFacts> PrepareEntry(const ledger::Ledger& ledger, ParseMode mode,
                                       std::string& entry, EntryChecks checks);

// The ledger's marks made on a checked entry ahead of its turn (`facts.marked`). They change
// no column that a merge reads: the handle's only where the entry has none.
void MarkEntry(const ledger::Ledger& ledger, std::string& entry, EntryFacts& facts);

// Mode 2: whether taking the entry would change nothing, by what is known of its ID's listing.
// A merge changes only the handle of the ID's first line, where it has none and the entry has
// one, and a bulletin entry's merge sets what the handle line after it reads.
bool MergeChangesNothing(EntryFacts facts, bool id_listed, bool first_has_handle);

// A checked entry, in the order of the lines: merged with a listed line of its ID (mode 2),
// or marked if it is not yet, online looked up, dropped, registered and noted as the options
// say, and listed.
Acceptance TakeEntry(CaptureContext& ctx, ParseMode mode, std::string_view entry,
                     EntryFacts facts);
// The same with the entry's trimmed ID (CapturedId) worked out before: a read's block keeps it
// beside the entry, and a merge then reads nothing of an entry another thread wrote but a
// handle it fills.
Acceptance TakeEntry(CaptureContext& ctx, ParseMode mode, std::string_view entry,
                     std::string_view id, EntryFacts facts);

// Both in turn, on the calling thread.
Acceptance AcceptEntry(CaptureContext& ctx, ParseMode mode, std::string& entry,
                       EntryChecks checks = EntryChecks::Standard);
// The same for an entry given as its fields, built in `buffer`. In mode 2 an entry whose ID is
// listed is checked and merged from its fields, unbuilt: most entries of a long log are.
Acceptance AcceptEntry(CaptureContext& ctx, ParseMode mode, const EntryFields& fields,
                       std::string& buffer, EntryChecks checks = EntryChecks::Standard);

// Online: marks the entry in CurrentLine by the ledger (first record with the ID wins).
void LookUpCapturedId(CaptureContext& ctx);

// Appends the entry in CurrentLine as a new record (online automatic registration). False,
// with the entry unchanged, when the ledger is full or the data file cannot be written.
bool RegisterCapturedEntry(CaptureContext& ctx);

// Appends a dated note about the entry in CurrentLine to its ID's detail file, then cuts the
// entry to its first 37 columns. An ID whose detail file would lie outside the detail folder
// gets no note.
void AppendCaptureNote(CaptureContext& ctx);

}  // namespace vorn::capture
