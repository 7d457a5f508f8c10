/*
 * Tells the user which inputs of a run were refused or skipped. The results point opposite ways:
 * true from RefusesOpenDataFile means an operand was refused, true from ReportRun means nothing
 * was skipped.
 */
#include "cli/input_run.h"

#include <string>

#include "capture/capture_file.h"
#include "cli/terminal_output.h"

namespace vorn::cli {

bool RefusesOpenDataFile(const ledger::Ledger& ledger, const std::vector<std::filesystem::path>& operands,
                         platform::Prompter& prompter) {
  for (const auto& operand : operands) {
    if (capture::IsOpenDataFile(ledger, operand)) {
      // Stops at the first match, so one refusal is shown even when several operands name the data
      // file.
      prompter.Stop(capture::OpenDataFileRefusal(operand.string()));
      return true;
    }
  }
  return false;
}

void SkipPrinter::Skipped(const capture::InputSkip& skip) {
  ReportFailure(skip.name + ": " + skip.problem);
}

bool ReportRun(const capture::RunResult& result) {
  const size_t skipped = result.skipped.size();
  // One input read without a skip prints nothing.
  if (skipped > 0 || result.read > 1) {
    WriteText(stderr, "vornbook-cli: " + std::to_string(result.read) +
                          (result.read == 1 ? " input" : " inputs") + " read, " +
                          std::to_string(skipped) + " skipped\n");
  }
  return skipped == 0;
}

}  // namespace vorn::cli
