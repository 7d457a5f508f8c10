// vornbook-cli register: reads files, folders and archives into one capture list and registers
// the whole list in one bulk run, as the capture list window does.
#include <iostream>
#include <map>
#include <optional>

#include "capture/capture_file.h"
#include "capture/capture_list.h"
#include "capture/capture_run.h"
#include "capture/capture_state.h"
#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "cli/input_encoding_option.h"
#include "cli/input_run.h"
#include "cli/terminal_output.h"
#include "tools/app_state.h"
#include "tools/bulk_registration.h"

namespace vorn::cli {
namespace {

using platform::Answer;
using platform::Buttons;

struct RegisterOptions {
  std::optional<int> capture_mode;
  tools::RegisterMode which = tools::RegisterMode::All;
  Answer answer = Answer::Yes;
  text::InputEncoding input = text::InputEncoding::Auto;
  std::vector<std::filesystem::path> files;
};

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

template <typename T>
bool Lookup(const std::map<std::string, T>& table, const std::string& key, T& out) {
  const auto it = table.find(key);
  if (it == table.end()) return false;
  out = it->second;
  return true;
}

// Empty on success, else the usage problem.
std::string ParseOptions(const std::vector<std::string>& args, RegisterOptions& options) {
  static const std::map<std::string, int> kModes = {{"merge", capture::call_mode::kFileMerge},
                                                    {"all", capture::call_mode::kFileAll},
                                                    {"idpick", capture::call_mode::kIdPick},
                                                    {"datafile", capture::call_mode::kDataFile}};
  static const std::map<std::string, tools::RegisterMode> kWhich = {
      {"all", tools::RegisterMode::All}, {"unregistered", tools::RegisterMode::Unregistered}};
  static const std::map<std::string, Answer> kAnswers = {
      {"yes", Answer::Yes}, {"no", Answer::No}, {"cancel", Answer::Cancel}};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool is_option = arg == "--mode" || arg == "--which" || arg == "--answer" ||
                           arg == kInputEncodingOption;
    if (!is_option) {
      if (arg.starts_with("--")) return "register: unexpected " + arg;
      options.files.emplace_back(arg);
      continue;
    }
    if (i + 1 >= args.size()) return arg + " needs a value";
    const std::string& value = args[++i];
    int mode = 0;
    bool known = false;
    if (arg == "--mode") {
      known = Lookup(kModes, value, mode);
      options.capture_mode = mode;
    } else if (arg == kInputEncodingOption) {
      const auto input = ParseInputEncoding(value);
      known = input.has_value();
      options.input = input.value_or(options.input);
    } else if (arg == "--which") {
      known = Lookup(kWhich, value, options.which);
    } else {
      known = Lookup(kAnswers, value, options.answer);
    }
    if (!known) return "unknown value " + value + " for " + arg;
  }
  if (options.files.empty()) return "register needs a FILE";
  return {};
}

// The source caption of a run of one file named by the user is that of the window's file
// command; a run of several inputs shows them all.
std::string RunCaption(const RegisterOptions& options) {
  const std::string first = options.files.front().string();
  if (options.files.size() == 1 && !std::filesystem::is_directory(options.files.front())) {
    const auto run = capture::RunOptions::Chosen(options.capture_mode);
    return tools::SourceCaptionFor(capture::InputMode(run, first, true), first);
  }
  std::string caption;
  for (const auto& file : options.files) caption += (caption.empty() ? "" : " ") + file.string();
  return caption;
}

}  // namespace

int RunRegister(const CommandLine& cmd) {
  RegisterOptions options;
  if (const std::string problem = ParseOptions(cmd.args, options); !problem.empty()) {
    return UsageError(problem);
  }
  text::SystemClock clock;
  tools::AppState app(cmd.program_dir, clock);
  RegisterPrompter prompter(options.answer);
  app.WarnOfSettingsFailures(prompter);
  if (RefusesOpenDataFile(app.ledger, options.files, prompter)) return kExitFailed;
  if (app.ledger.Open(prompter, platform::NoUiHooks()) != ledger::LoadResult::Loaded) {
    return kExitFailed;
  }

  capture::VectorCaptureList list;
  capture::VectorCaptureList online_list;
  const bool online_list_open = false;
  capture::CaptureContext ctx{app.capture, app.ledger, app.options, app.settings,
                              prompter,    platform::NoUiHooks(), clock, list,
                              online_list, online_list_open};
  SkipPrinter skips;
  const capture::RunResult read =
      capture::ReadInputs(ctx, options.files, capture::RunOptions::Chosen(options.capture_mode, options.input), skips);
  // What was listed so far stays and is registered, as in the window.
  if (read.out_of_memory) std::cerr << capture::OutOfMemoryNotice() << '\n';
  const bool all_read = ReportRun(read);
  // A run that read nothing has nothing to register.
  if (read.read == 0 && !read.skipped.empty()) return kExitFailed;

  tools::NoProgressMeter meter;
  tools::NoRunWindows windows;
  tools::RegistrationRun run{app.ledger, list, app.capture.PickMemos,
                             RunCaption(options), app.options.rules, false,
                             prompter, clock, platform::NoUiHooks(), meter, windows, {},
                             [](const std::string& report) { WriteText(stdout, report + '\n'); }};
  const tools::RegistrationResult result = tools::register_captured(options.which, run);
  // Notes that could not be written fail the run, though the ledger was saved.
  const bool all_written =
      result.outcome == tools::RegistrationResult::Outcome::Finished && result.detail_failures == 0;
  return all_written && all_read ? kExitOk : kExitFailed;
}

}  // namespace vorn::cli
