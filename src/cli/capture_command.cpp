// vornbook-cli capture: reads files, folders and archives as the main window's file command
// does (or feeds them as the terminal link would) and prints the resulting list.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "capture/capture_file.h"
#include "capture/capture_list.h"
#include "capture/capture_parser.h"
#include "capture/capture_run.h"
#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "cli/input_run.h"
#include "cli/printed_capture_list.h"
#include "cli/terminal_output.h"
#include "ledger/ledger.h"
#include "text/cp932.h"
#include "tools/app_state.h"

namespace vorn::cli {
namespace {

constexpr int kOnline = capture::call_mode::kOnline;

// False when standard output could not take the list (a full disk, a closed pipe).
bool PrintList(const capture::VectorCaptureList& list, bool utf8) {
  LinePrinter printer(utf8);
  for (int k = 0; k < list.Count(); ++k) printer.Print(list.Line(k));
  return printer.Finish();
}

}  // namespace

int RunCapture(const Invocation& cmd) {
  std::vector<std::filesystem::path> files;
  // "-" reads standard input, as feed does.
  for (const std::string& name : cmd.operands) files.emplace_back(name == "-" ? "/dev/stdin" : name);
  const auto input = static_cast<text::InputEncoding>(
      cmd.ChoiceValue("--input-encoding", static_cast<int>(text::InputEncoding::Auto)));
  const bool utf8 = ChosenOutputEncoding(cmd) == OutputEncoding::kUtf8;

  text::SystemClock clock;
  tools::AppState app(cmd.program_dir, clock);
  // capture only reads: registering and noting what a session sights is the running
  // program's work (feed), so the settings that make the online list write are off here.
  app.options.AutoSave = 0;
  app.options.AutoSaveData = 0;
  CliPrompter prompter;
  app.WarnOfSettingsFailures(prompter);
  if (RefusesOpenDataFile(app.ledger, files, prompter)) return kExitFailed;
  if (app.ledger.Open(prompter, platform::NoUiHooks()) != ledger::LoadResult::Loaded) {
    return kExitFailed;
  }

  const auto mode = cmd.Has("--mode") ? std::optional<int>(cmd.ChoiceValue("--mode", 0)) : std::nullopt;
  const bool online = mode == kOnline;
  // In mode 3 no line is merged into an earlier one (nor in the modes of ID PICK lists and data
  // files found beside its logs): the list is printed as it grows.
  const bool printed_as_read = mode == capture::call_mode::kFileAll;
  capture::VectorCaptureList kept_list;
  PrintedCaptureList printed_list(utf8);
  capture::CaptureList& capture_list =
      printed_as_read ? static_cast<capture::CaptureList&>(printed_list) : kept_list;
  capture::VectorCaptureList online_list;
  app.flags.OnlineListOpen = online;
  capture::CaptureContext ctx{app.capture,   app.ledger,          app.options, app.settings,
                              prompter,      platform::NoUiHooks(), app.clock,  capture_list,
                              online_list,   app.flags.OnlineListOpen};
  SkipPrinter skips;
  const capture::RunResult result =
      capture::ReadInputs(ctx, files, capture::RunOptions::Chosen(mode, input), skips);
  const bool printed = printed_as_read
                           ? printed_list.Finish()
                           : PrintList(online ? online_list : kept_list, utf8);
  // The reason goes to standard error as the program ends.
  if (!printed) return kExitFailed;
  if (result.out_of_memory) prompter.Stop(capture::OutOfMemoryNotice());
  return ReportRun(result) && !result.out_of_memory ? kExitOk : kExitFailed;
}

}  // namespace vorn::cli
