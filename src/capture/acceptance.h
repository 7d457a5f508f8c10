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

// Appends the entry in CurrentLine as a new record (online automatic registration). False,
// with the entry unchanged, when the ledger is full or the data file cannot be written.
bool RegisterCapturedEntry(CaptureContext& ctx);

// Appends a dated note about the entry in CurrentLine to its ID's detail file, then cuts the
// entry to its first 37 columns. An ID whose detail file would lie outside the detail folder
// gets no note.
void AppendCaptureNote(CaptureContext& ctx);

}  // namespace vorn::capture
