// One sample line of a log layout and what each mode makes of it.
#pragma once

#include <string>
#include <vector>

#include "capture/capture_fixture.h"

namespace vorn::capture::testing {

struct RuleCase {
  std::string name;
  std::string line;                  // cp932
  std::string paste_id;              // CurrentLine after a paste into the ID field
  int paste_id_mode;                 // CallMode after it
  std::string paste_handle;          // CurrentLine after a paste into the handle field
  std::vector<std::string> entries;  // captured in mode 3, before the ledger mark
};

// Runs every case on a fresh parser state with an empty ledger.
void CheckRuleCases(CaptureFixture& f, const std::vector<RuleCase>& cases);

}  // namespace vorn::capture::testing
