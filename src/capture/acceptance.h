// The common acceptance path of every captured entry, the comparison with the ledger and the
// online registration and notes. Each works on the entry in CurrentLine.
#pragma once

#include "capture/capture_context.h"

namespace vorn::capture {

enum class Acceptance {
  Refused,  // failed the checks (or P1's stricter ones)
  Merged,   // mode 2: the ID was already listed
  Dropped,  // online with ReOnly: not in the ledger
  Listed,   // added as the last line of its list
};

// The checks of step 1: the ordinary ones, or those of the first member of a two-member chat
// line (a blank handle refuses it; the number and column 7 are not tested).
enum class EntryChecks { Standard, ChatFirstMember };

// Steps 1-5 for the entry in CurrentLine (capture modes only).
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
