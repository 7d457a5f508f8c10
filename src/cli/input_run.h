// What capture and register share about a run over several inputs: the refusal of the open
// data file among the operands, each skipped input on standard error as it is skipped, and
// the count of inputs read and skipped at the end.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "capture/capture_run.h"
#include "ledger/ledger.h"
#include "platform/prompter.h"

namespace vorn::cli {

// True when an operand is the open data file; the refusal has been shown for it.
bool RefusesOpenDataFile(const ledger::Ledger& ledger, const std::vector<std::filesystem::path>& operands,
                         platform::Prompter& prompter);

class SkipPrinter final : public capture::RunObserver {
 public:
  void Progress(std::string_view, int, int) override {}
  void Skipped(const capture::InputSkip& skip) override;
};

// "N inputs read, M skipped" on standard error when the run had several inputs or skipped
// one; true when none was skipped.
bool ReportRun(const capture::RunResult& result);

}  // namespace vorn::cli
