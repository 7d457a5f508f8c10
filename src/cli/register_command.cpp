// vornbook-cli register: reads a capture file into a capture list and registers the whole
// list in one bulk run, as the capture list window does.
#include <iostream>
#include <map>
#include <optional>

#include "capture/capture_file.h"
#include "capture/capture_list.h"
#include "capture/capture_state.h"
#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "cli/input_encoding_option.h"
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
  std::filesystem::path file;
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
  std::optional<std::filesystem::path> file;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool is_option = arg == "--mode" || arg == "--which" || arg == "--answer" ||
                           arg == kInputEncodingOption;
    if (!is_option) {
      if (arg.starts_with("--") || file) return "register: unexpected " + arg;
      file = arg;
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
  if (!file) return "register needs a FILE";
  options.file = *file;
  return {};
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
  const std::string path = options.file.string();
  if (capture::IsOpenDataFile(app.ledger, options.file)) {
    prompter.Stop(capture::OpenDataFileRefusal(path));
    return kExitFailed;
  }
  // Held from the load to the rewrite, so a second run registers into this one's result.
  const ledger::FolderLock::Hold hold(app.ledger.Lock(), ledger::LockMode::Exclusive);
  if (!hold) {
    prompter.Stop(app.ledger.Lock().RefusalMessage(hold));
    return kExitFailed;
  }
  if (app.ledger.Open(prompter, platform::NoUiHooks()) != ledger::LoadResult::Loaded) {
    return kExitFailed;
  }

  const int mode = options.capture_mode.value_or(capture::CaptureModeForPath(options.file));
  capture::VectorCaptureList list;
  capture::VectorCaptureList online_list;
  const bool online_list_open = false;
  capture::CaptureContext ctx{app.capture, app.ledger, app.options, app.settings,
                              prompter,    platform::NoUiHooks(), clock, list,
                              online_list, online_list_open};
  const capture::ReadResult read = capture::ReadCaptureFileContents(ctx, options.file, mode, {}, options.input);
  switch (read.status) {
    case capture::ReadStatus::Done: break;
    case capture::ReadStatus::OutOfMemory:
      // What was listed so far stays and is registered, as in the window.
      std::cerr << capture::OutOfMemoryNotice() << '\n';
      break;
    case capture::ReadStatus::CannotOpen:
    case capture::ReadStatus::ReadError:
      std::cerr << "vornbook-cli: " << path << ": " << read.error_text << '\n';
      return kExitFailed;
  }

  tools::NoProgressMeter meter;
  tools::NoRunWindows windows;
  tools::RegistrationRun run{app.ledger, list, app.capture.PickMemos,
                             tools::SourceCaptionFor(mode, path), app.options.rules, false,
                             prompter, clock, platform::NoUiHooks(), meter, windows, {},
                             [](const std::string& report) { WriteText(stdout, report + '\n'); }};
  const tools::RegistrationResult result = tools::register_captured(options.which, run);
  // Notes that could not be written fail the run, though the ledger was saved.
  const bool all_written =
      result.outcome == tools::RegistrationResult::Outcome::Finished && result.detail_failures == 0;
  return all_written ? kExitOk : kExitFailed;
}

}  // namespace vorn::cli
