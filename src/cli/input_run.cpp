#include "cli/input_run.h"

#include <iostream>

#include "capture/capture_file.h"

namespace vorn::cli {

bool RefusesOpenDataFile(const ledger::Ledger& ledger, const std::vector<std::filesystem::path>& operands,
                         platform::Prompter& prompter) {
  for (const auto& operand : operands) {
    if (capture::IsOpenDataFile(ledger, operand)) {
      prompter.Stop(capture::OpenDataFileRefusal(operand.string()));
      return true;
    }
  }
  return false;
}

void SkipPrinter::Skipped(const capture::InputSkip& skip) {
  std::cerr << "vornbook-cli: " << skip.name << ": " << skip.problem << '\n';
}

bool ReportRun(const capture::RunResult& result) {
  const size_t skipped = result.skipped.size();
  if (skipped > 0 || result.read > 1) {
    std::cerr << "vornbook-cli: " << result.read << (result.read == 1 ? " input" : " inputs")
              << " read, " << skipped << " skipped" << (result.cancelled ? ", cancelled" : "") << '\n';
  }
  return skipped == 0;
}

}  // namespace vorn::cli
