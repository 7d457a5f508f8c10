// vornbook-cli capture: reads files, folders and archives as the main window's file command
// does (or feeds them as the terminal link would) and prints the resulting list.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "capture/capture_file.h"
#include "capture/capture_list.h"
#include "capture/capture_parser.h"
#include "capture/capture_run.h"
#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "cli/input_encoding_option.h"
#include "cli/input_run.h"
#include "cli/printed_capture_list.h"
#include "ledger/ledger.h"
#include "text/cp932.h"
#include "tools/app_state.h"

namespace vorn::cli {
namespace {

constexpr int kOnline = capture::call_mode::kOnline;

struct CaptureArgs {
  std::optional<int> mode;
  bool utf8_output = false;
  text::InputEncoding input = text::InputEncoding::Auto;
  std::vector<std::filesystem::path> files;
};

// Parses the options and FILE; the problem text on a usage error.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, CaptureArgs& out) {
  static const std::map<std::string, int> kModes = {
      {"merge", capture::call_mode::kFileMerge}, {"all", capture::call_mode::kFileAll},
      {"idpick", capture::call_mode::kIdPick},   {"datafile", capture::call_mode::kDataFile},
      {"online", kOnline}};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--mode" || a == "--encoding" || a == kInputEncodingOption) {
      if (i + 1 >= args.size()) return a + " needs a value";
      const std::string& value = args[++i];
      if (a == kInputEncodingOption) {
        const auto input = ParseInputEncoding(value);
        if (!input) return "unknown input encoding " + value;
        out.input = *input;
      } else if (a == "--mode") {
        const auto m = kModes.find(value);
        if (m == kModes.end()) return "unknown mode " + value;
        out.mode = m->second;
      } else if (value == "utf-8" || value == "cp932") {
        out.utf8_output = value == "utf-8";
      } else {
        return "unknown encoding " + value;
      }
    } else if (a.starts_with("--")) {
      return "unknown option " + a;
    } else {
      out.files.emplace_back(a);
    }
  }
  if (out.files.empty()) return "capture needs a FILE";
  return std::nullopt;
}

// False when standard output could not take the list (a full disk, a closed pipe).
bool PrintList(const capture::VectorCaptureList& list, bool utf8) {
  LinePrinter printer(utf8);
  for (int k = 0; k < list.Count(); ++k) printer.Print(list.Line(k));
  return printer.Finish();
}

}  // namespace

int RunCapture(const CommandLine& cmd) {
  CaptureArgs args;
  if (const auto problem = ParseArgs(cmd.args, args)) return UsageError(*problem);

  text::SystemClock clock;
  tools::AppState app(cmd.program_dir, clock);
  CliPrompter prompter;
  app.WarnOfSettingsFailures(prompter);
  if (RefusesOpenDataFile(app.ledger, args.files, prompter)) return kExitFailed;
  if (app.ledger.Open(prompter, platform::NoUiHooks()) != ledger::LoadResult::Loaded) {
    return kExitFailed;
  }

  const bool online = args.mode == kOnline;
  // In mode 3 no line is merged into an earlier one (nor in the modes of ID PICK lists and data
  // files found beside its logs): the list is printed as it grows.
  const bool printed_as_read = args.mode == capture::call_mode::kFileAll;
  capture::VectorCaptureList kept_list;
  PrintedCaptureList printed_list(args.utf8_output);
  capture::CaptureList& capture_list =
      printed_as_read ? static_cast<capture::CaptureList&>(printed_list) : kept_list;
  capture::VectorCaptureList online_list;
  app.flags.OnlineListOpen = online;
  capture::CaptureContext ctx{app.capture,   app.ledger,          app.options, app.settings,
                              prompter,      platform::NoUiHooks(), app.clock,  capture_list,
                              online_list,   app.flags.OnlineListOpen};
  SkipPrinter skips;
  const capture::RunResult result = capture::ReadInputs(ctx, args.files, capture::RunOptions::Chosen(args.mode, args.input), skips);
  const bool printed = printed_as_read
                           ? printed_list.Finish()
                           : PrintList(online ? online_list : kept_list, args.utf8_output);
  if (!printed) {
    std::cerr << "vornbook-cli: the capture list could not be written: " << std::strerror(errno)
              << '\n';
    return kExitFailed;
  }
  if (result.out_of_memory) prompter.Stop(capture::OutOfMemoryNotice());
  return ReportRun(result) && !result.out_of_memory ? kExitOk : kExitFailed;
}

}  // namespace vorn::cli
