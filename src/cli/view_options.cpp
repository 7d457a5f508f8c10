/*
 * Turns --view and --output into a ViewOptions, then loads the ledger and selects the records the
 * view names. Problems travel as text, an empty string meaning success. LoadView trusts the list
 * kind and search text it is given, so the options have to be parsed first.
 */
#include "cli/view_options.h"

#include <charconv>
#include <map>

#include "cli/cli_prompter.h"
#include "ledger/record_selection.h"
#include "text/cp932.h"

namespace vorn::cli {
namespace {

// Empty on success, else the problem with the view text.
std::string ParseView(const std::string& view, ViewOptions& options) {
  static const std::map<std::string, int> kSearches = {{"id", ledger::kListIdHits},
                                                       {"handle", ledger::kListHandleHits},
                                                       {"memo", ledger::kListMemoHits},
                                                       {"date", ledger::kListDateHits}};
  if (view == "all") {
    options.list_kind = ledger::kListAll;
    return {};
  }
  if (view == "sorted") {
    options.list_kind = ledger::kListSorted;
    return {};
  }
  // Only the first colon splits: "memo:a:b" searches the memos for "a:b". Without a colon, kind is
  // the whole text.
  const size_t colon = view.find(':');
  const std::string kind = view.substr(0, colon);
  const std::string value = colon == std::string::npos ? "" : view.substr(colon + 1);
  if (colon != std::string::npos && kind == "group") {
    int group = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), group);
    // from_chars stops at the first character that is no digit, so "3x" yields 3 with end short of
    // the value's end and is refused; an empty value sets ec.
    if (ec == std::errc() && end == value.data() + value.size() && ledger::IsGroupKind(group)) {
      options.list_kind = group;
      return {};
    }
    return "the group of --view is 1 to 9";
  }
  const auto search = kSearches.find(kind);
  // A bare "id" is in the table but lacks its colon, so it is refused here, as is a bare "group".
  if (colon == std::string::npos || search == kSearches.end()) return "unknown view " + view;
  const auto cp932 = text::Utf8ToCp932(value);
  if (!cp932) return "the search text of --view has no cp932 form";
  // Set only once the conversion has succeeded, so a refused view leaves the kind and the search
  // text as they were.
  options.list_kind = search->second;
  options.search_text = *cp932;
  return {};
}

}  // namespace

std::string ParseViewOptions(const Invocation& cmd, ViewOptions& options) {
  if (const std::string* output = cmd.Value("--output")) options.output = *output;
  const std::string* view = cmd.Value("--view");
  return view ? ParseView(*view, options) : std::string();
}

std::string CheckPrintOptions(const Invocation& cmd) {
  ViewOptions options;
  if (std::string problem = ParseViewOptions(cmd, options); !problem.empty()) return problem;
  return options.output ? std::string() : "missing --output FILE.pdf";
}

std::optional<std::vector<int>> LoadView(tools::AppState& app, const ViewOptions& options) {
  CliPrompter prompter;
  if (app.ledger.Open(prompter, platform::NoUiHooks()) != ledger::LoadResult::Loaded) {
    return std::nullopt;
  }
  return ledger::SelectRecords(app.ledger, options.list_kind, options.search_text);
}

}  // namespace vorn::cli
