// The options that export and print share: which view of the ledger (--view) and where the
// result goes (--output); export also takes --format.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/app_state.h"

namespace vorn::cli {

struct ViewOptions {
  int list_kind = 0;
  std::string search_text;  // cp932
  std::optional<std::string> format;
  std::optional<std::filesystem::path> output;
};

// VIEW: all, sorted, group:N (1..9), id:TEXT, handle:TEXT, memo:TEXT, date:TEXT (TEXT in
// UTF-8, converted to cp932). Empty on success, else the usage problem. `--format` is taken
// only when `with_format`.
std::string ParseViewOptions(const std::string& command, const std::vector<std::string>& args,
                             bool with_format, ViewOptions& options);

// The 1-based indexes of the view's records after loading the ledger as the program starts;
// nothing when the ledger could not be loaded (the reason is on standard error).
std::optional<std::vector<int>> LoadView(tools::AppState& app, const ViewOptions& options);

}  // namespace vorn::cli
