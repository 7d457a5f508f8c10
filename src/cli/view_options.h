// The options that export and print share: which view of the ledger (--view) and where the
// result goes (--output).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "tools/app_state.h"

namespace vorn::cli {

struct ViewOptions {
  int list_kind = 0;
  std::string search_text;  // cp932
  std::optional<std::filesystem::path> output;
};

// VIEW: all, sorted, group:N (1..9), id:TEXT, handle:TEXT, memo:TEXT, date:TEXT (TEXT in
// UTF-8, converted to cp932). Empty on success, else the usage problem.
std::string ParseViewOptions(const Invocation& cmd, ViewOptions& options);

// The checks of print's options, shared by vornbook-cli and its PDF helper: the view and the
// --output it needs. Empty when they pass, else the usage problem.
std::string CheckPrintOptions(const Invocation& cmd);

// The 1-based indexes of the view's records after loading the ledger as the program starts;
// nothing when the ledger could not be loaded (the reason is on standard error).
std::optional<std::vector<int>> LoadView(tools::AppState& app, const ViewOptions& options);

}  // namespace vorn::cli
