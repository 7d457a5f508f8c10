// vornbook-cli register: reads files, folders and archives into one capture list and registers
// the whole list in one bulk run, as the capture list window does.
#include <iostream>
#include <optional>

#include "capture/capture_file.h"
#include "capture/capture_list.h"
#include "capture/capture_run.h"
#include "capture/capture_state.h"
#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "cli/input_run.h"
#include "cli/terminal_output.h"
#include "tools/app_state.h"
#include "tools/bulk_registration.h"

namespace vorn::cli {
namespace {

using platform::Answer;
using platform::Buttons;

// The question that starts the run is answered OK; the overwrite questions get --answer.
class RegisterPrompter final : public platform::Prompter {
 public:
  explicit RegisterPrompter(Answer answer) : inner_(answer) {}

  Answer Message(std::string_view text, platform::Icon icon, Buttons buttons) override {
    if (buttons != Buttons::OkCancel) return inner_.Message(text, icon, buttons);
    inner_.Message(text, icon, Buttons::Ok);
    return Answer::Ok;
  }
  std::optional<std::string> InputBox(std::string_view p, std::string_view i) override {
    return inner_.InputBox(p, i);
  }
  std::optional<std::string> OpenFile(const platform::FileDialogRequest& r) override {
    return inner_.OpenFile(r);
  }
  std::optional<platform::ColorValue> ChooseColor(platform::ColorValue c) override {
    return inner_.ChooseColor(c);
  }
  std::optional<platform::FontChoice> ChooseFont(const platform::FontChoice& f, bool e) override {
    return inner_.ChooseFont(f, e);
  }
  bool SetUpPrinter() override { return inner_.SetUpPrinter(); }

 private:
  CliPrompter inner_;
};

// The source caption of a run of one file named by the user is that of the window's file
// command; a run of several inputs shows them all.
std::string RunCaption(const std::vector<std::filesystem::path>& files, const capture::RunOptions& run) {
  const std::string first = files.front().string();
  std::error_code ec;
  if (files.size() == 1 && !std::filesystem::is_directory(files.front(), ec)) {
    return tools::SourceCaptionFor(capture::InputMode(run, first, true), first);
  }
  std::string caption;
  for (const auto& file : files) caption += (caption.empty() ? "" : " ") + file.string();
  return caption;
}

}  // namespace

int RunRegister(const Invocation& cmd) {
  const std::vector<std::filesystem::path> files(cmd.operands.begin(), cmd.operands.end());
  const auto answer =
      static_cast<Answer>(cmd.ChoiceValue("--answer", static_cast<int>(Answer::Yes)));
  const auto which = static_cast<tools::RegisterMode>(
      cmd.ChoiceValue("--which", static_cast<int>(tools::RegisterMode::All)));
  const auto input = static_cast<text::InputEncoding>(
      cmd.ChoiceValue("--input-encoding", static_cast<int>(text::InputEncoding::Auto)));
  text::SystemClock clock;
  tools::AppState app(cmd.program_dir, clock);
  RegisterPrompter prompter(answer);
  app.WarnOfSettingsFailures(prompter);
  if (RefusesOpenDataFile(app.ledger, files, prompter)) return kExitFailed;
  if (app.ledger.Open(prompter, platform::NoUiHooks()) != ledger::LoadResult::Loaded) {
    return kExitFailed;
  }

  const auto mode = cmd.Has("--mode") ? std::optional<int>(cmd.ChoiceValue("--mode", 0)) : std::nullopt;
  const auto options = capture::RunOptions::Chosen(mode, input);
  capture::VectorCaptureList list;
  capture::VectorCaptureList online_list;
  const bool online_list_open = false;
  capture::CaptureContext ctx{app.capture, app.ledger, app.options, app.settings,
                              prompter,    platform::NoUiHooks(), clock, list,
                              online_list, online_list_open};
  SkipPrinter skips;
  const capture::RunResult read = capture::ReadInputs(ctx, files, options, skips);
  // What was listed so far stays and is registered, as in the window.
  if (read.out_of_memory) ReportFailure(capture::OutOfMemoryNotice());
  const bool all_read = ReportRun(read);
  // A run that read nothing has nothing to register.
  if (read.read == 0 && !read.skipped.empty()) return kExitFailed;

  tools::NoProgressMeter meter;
  tools::NoRunWindows windows;
  tools::RegistrationRun run{app.ledger, list, app.capture.PickMemos,
                             RunCaption(files, options), app.options.rules, false,
                             prompter, clock, platform::NoUiHooks(), meter, windows, {},
                             [](const std::string& report) { WriteText(stdout, report + '\n'); }};
  const tools::RegistrationResult result = tools::register_captured(which, run);
  // Notes that could not be written fail the run, though the ledger was saved.
  const bool all_written =
      result.outcome == tools::RegistrationResult::Outcome::Finished && result.detail_failures == 0;
  return all_written && all_read ? kExitOk : kExitFailed;
}

}  // namespace vorn::cli
