// The common acceptance path of every captured entry, the comparison with the ledger and the
// online registration and notes. Each works on the entry in CurrentLine.
#pragma once

#include "capture/capture_context.h"

namespace vorn::capture {

enum class Acceptance {
  Refused,  // failed the checks
  Merged,   // mode 2: the ID was already listed
  Dropped,  // online with ReOnly: not in the ledger
  Listed,   // added as the last line of its list
};

// The checks an entry must pass before it is looked up: an ID in columns 8-15 without blanks,
// control bytes or double-byte characters, column 8 not blank, and (ordinary checks) no "JOB" in columns
// 4-6 and a blank column 7. The first member of a two-member chat line skips the last two but
// is refused without a handle.
enum class EntryChecks { Standard, ChatFirstMember };

// The entry in CurrentLine checked, merged with an earlier line of its ID (mode 2), marked by
// the ledger, registered and noted online as the options say, and listed (capture modes only).
Acceptance AcceptCapturedEntry(CaptureContext& ctx, EntryChecks checks = EntryChecks::Standard);

// Marks the entry in CurrentLine by the ledger (first record with the ID wins).
void LookUpCapturedId(CaptureContext& ctx);

// What a merge with an earlier line of the ID needs of an entry as it was built, before the
// ledger marked it.
struct MergeFacts {
  bool has_handle = false;
  bool bulletin = false;  // a bulletin-board entry, whose handle line follows
};

// The acceptance of a file read's entry split in two, so that the first half can run ahead
// of the line's turn and on another thread. PrepareFileEntry: the checks and the ledger's
// marks (of a read, never online), made on `entry` in place; false when the checks refuse it.
// It reads only the ledger, which does not change during a read.
bool PrepareFileEntry(const ledger::Ledger& ledger, std::string& entry, EntryChecks checks,
                      MergeFacts& facts);
// AcceptPreparedEntry, in the order of the lines: the merge with a listed line of the ID in
// mode 2, otherwise the prepared line listed. The same outcome as AcceptCapturedEntry.
Acceptance AcceptPreparedEntry(CaptureContext& ctx, std::string_view prepared, MergeFacts facts);

// Appends the entry in CurrentLine as a new record (online automatic registration). False,
// with the entry unchanged, when the ledger is full or the data file cannot be written.
bool RegisterCapturedEntry(CaptureContext& ctx);

// Appends a dated note about the entry in CurrentLine to its ID's detail file, then cuts the
// entry to its first 37 columns. An ID whose detail file would lie outside the detail folder
// gets no note.
void AppendCaptureNote(CaptureContext& ctx);

}  // namespace vorn::capture
