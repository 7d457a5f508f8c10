#include "tools/capture_file_command.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_context.h"
#include "capture/capture_file.h"
#include "capture/capture_run.h"
#include "capture/capture_state.h"
#include "capture/input_file.h"

namespace vorn::tools {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
namespace messages = file_command_messages;

// Yes merges duplicates (mode 2), No lists every sighting (mode 3); nothing on Cancel.
std::optional<int> AskDuplicates(FileCommandEnv& env, const std::string& label) {
  switch (env.prompter.Message(messages::GeneralQuestion(label, env.state.ledger.DataFileName()),
                               Icon::Question, Buttons::YesNoCancel)) {
    case Answer::Yes: return capture::call_mode::kFileMerge;
    case Answer::No: return capture::call_mode::kFileAll;
    default: return std::nullopt;
  }
}

// The mode of the read, or nothing when the user stopped at a question. A ".lst" or ".dat"
// file that the user does not confirm as such is read as a log.
std::optional<int> AskMode(FileCommandEnv& env, const std::string& path) {
  const std::string& name = env.state.ledger.DataFileName();
  const int suggested = capture::CaptureModeForPath(path);
  if (suggested == capture::call_mode::kIdPick || suggested == capture::call_mode::kDataFile) {
    const bool idpick = suggested == capture::call_mode::kIdPick;
    if (env.prompter.AskYesNo(idpick ? messages::IdPickQuestion(path) : messages::DataFileQuestion(path))) {
      const auto mark = idpick ? kIdPickCaptionMark : kDataFileCaptionMark;
      if (env.prompter.Message(messages::StartNotice(mark, path, name), Icon::Information,
                               Buttons::OkCancel) != Answer::Ok) {
        return std::nullopt;
      }
      return suggested;
    }
  }
  return AskDuplicates(env, path);
}

// The meter follows the run: the input being read and the percent of all bytes; the window
// hears between inputs, so that its ｷｬﾝｾﾙ can stop the run there.
class MeterObserver final : public capture::RunObserver {
 public:
  explicit MeterObserver(FileCommandEnv& env, bool several) : env_(env), several_(several) {}
  void Progress(std::string_view input, int input_percent, int run_percent) override {
    if (!several_) return env_.meter.SetPercent(input_percent);
    if (input != shown_) {
      shown_ = input;
      env_.meter.ShowInput(input);
    }
    env_.meter.SetPercent(run_percent);
  }
  bool GoOn() override {
    env_.ui.PumpEvents();
    return !env_.meter.CancelAsked();
  }

 private:
  FileCommandEnv& env_;
  const bool several_;
  std::string shown_;
};

// Disables the windows, opens and clears the capture list and shows the meter.
void PrepareScreen(FileCommandEnv& env, int mode, const std::string& path) {
  env.ui.BeginBusy();
  env.windows.SetEnabled(RunWindow::Main, false);
  if (env.windows.IsOpen(RunWindow::DataList)) env.windows.SetEnabled(RunWindow::DataList, false);
  env.capture_list.Open(mode == capture::call_mode::kIdPick);
  env.capture_list.List().Clear();
  env.state.capture.PickMemos.clear();
  env.state.capture.PickCount = 0;
  env.meter.Show(MeterColor::Default);
  env.windows.SetEnabled(RunWindow::CaptureList, false);
  env.capture_list.SetSourceCaption(SourceCaptionFor(mode, path));
}

// A file or folder that is not there is the user's slip; anything else is unexpected.
void ReportOpenFailure(platform::Prompter& prompter, int error_number, const std::string& text) {
  if (error_number == ENOENT || error_number == ENOTDIR) {
    prompter.Warn(text);
  } else {
    prompter.Stop(messages::UnexpectedError(error_number, text));
  }
}

// Ends the read: the meter goes, the pointer comes back, the report is shown outside the
// topmost band, and the windows are enabled again.
void Finish(FileCommandEnv& env, const std::string& label, const capture::RunResult& run) {
  env.meter.Close();
  env.ui.EndBusy();
  const bool top = env.state.options.TopWindowOn == 1;
  if (top) LeaveTopmostBand(env.windows);
  if (env.capture_list.List().Count() == 0) {
    env.prompter.Inform(messages::NothingFound(label));
    env.capture_list.CloseWindow();
  } else {
    env.capture_list.BringToFront();
    env.prompter.Inform(messages::Finished(label));
  }
  // A run of one file that went well says no more than it always did.
  if (run.read > 1 || !run.skipped.empty() || run.cancelled) {
    const std::string report = messages::RunReport(run);
    if (run.skipped.empty()) {
      env.prompter.Inform(report);
    } else {
      env.prompter.Warn(report);
    }
  }
  if (top) ReturnToTopmostBand(env.windows);
  EnableRunWindows(env.windows);
}

// One folder by its path; several inputs by the first and how many more.
std::string RunLabel(const std::vector<std::string>& paths) {
  if (paths.size() == 1) return paths.front();
  return messages::SeveralInputs(paths.front(), paths.size() - 1);
}

}  // namespace

void ReadCaptureFile(FileCommandEnv& env) {
  AppState& state = env.state;
  if (state.flags.OnlineListOpen) {
    env.prompter.Warn(messages::kCloseOnlineList);
    return;
  }
  const auto chosen = env.prompter.OpenFiles({std::string(kCaptureFileFilter), {}});
  if (!chosen || chosen->empty() || chosen->front().empty()) return;
  const std::vector<std::string>& paths = *chosen;
  // One file is read as it always was, its questions by its name; several, or a folder, ask
  // once whether to merge duplicates and take each input's mode by its own name.
  std::error_code ec;
  const bool one_file = paths.size() == 1 && !std::filesystem::is_directory(paths.front(), ec);
  const std::string label = RunLabel(paths);
  if (one_file && capture::IsOpenDataFile(state.ledger, label)) {
    env.prompter.Stop(capture::OpenDataFileRefusal(label));
    return;
  }
  const auto mode = one_file ? AskMode(env, label) : AskDuplicates(env, label);
  if (!mode) return;
  if (const capture::InputFile probe(label); one_file && !probe.ok()) {
    ReportOpenFailure(env.prompter, probe.error_number(), probe.error());
    return;
  }

  PrepareScreen(env, *mode, label);
  if (!one_file) env.meter.OfferCancel();
  const bool online_list_open = false;
  capture::CaptureContext ctx{state.capture, state.ledger, state.options, state.settings,
                              env.prompter,  env.ui,       state.clock,   env.capture_list.List(),
                              env.online_list, online_list_open};
  capture::RunOptions options;
  options.log_mode = *mode == capture::call_mode::kFileAll ? *mode : capture::call_mode::kFileMerge;
  if (one_file) options.named_mode = *mode;
  MeterObserver observer(env, !one_file);
  const std::vector<std::filesystem::path> operands(paths.begin(), paths.end());
  const capture::RunResult run = capture::ReadInputs(ctx, operands, options, observer);
  if (run.out_of_memory) env.prompter.Stop(capture::OutOfMemoryNotice());
  Finish(env, label, run);
}

namespace file_command_messages {

std::string IdPickQuestion(std::string_view path) {
  return std::string(path) + " は『ID PICK』用データファイルですか？";
}

std::string DataFileQuestion(std::string_view path) {
  return std::string(path) + " は『Vornbook』用データファイルですか？";
}

std::string StartNotice(std::string_view source_mark, std::string_view path,
                        std::string_view data_file_name) {
  return std::string(source_mark) + std::string(path) + " の読み込みを開始します。\n" +
         std::string(data_file_name) + " に未登録のＩＤは、「■」マークがつきます。";
}

std::string GeneralQuestion(std::string_view path, std::string_view data_file_name) {
  return std::string(path) + " の読み込みを開始します。\n" + std::string(data_file_name) +
         " に未登録のＩＤは、「■」マークがつきます。\n\n"
         "重複データを整理しながらリストアップしますか？\n"
         "「いいえ」を選ぶと、重複を意識せずに全てリストアップします。";
}

std::string NothingFound(std::string_view path) {
  return std::string(path) + " の読み込みが終了しましたが、ＩＤのデータはありませんでした。";
}

std::string Finished(std::string_view path) {
  return std::string(path) +
         " の読み込みが終了しました｡\n\n"
         "取り込んだデータを一括して登録する場合は、取込リストウインドウの「データ処理(D)」で行ってください。";
}

std::string SeveralInputs(std::string_view first, size_t others) {
  return std::string(first) + " ほか " + std::to_string(others) + " 件";
}

std::string RunReport(const capture::RunResult& run) {
  // A long list of problems is cut, so that the box fits on the screen.
  constexpr size_t kMostNamed = 20;
  std::string report = "読み込んだファイル: " + std::to_string(run.read) + " 件\n" +
                       "読み込めなかったファイル: " + std::to_string(run.skipped.size()) + " 件";
  for (size_t k = 0; k < run.skipped.size() && k < kMostNamed; ++k) {
    report += "\n" + run.skipped[k].name + ": " + run.skipped[k].problem;
  }
  if (run.skipped.size() > kMostNamed) {
    report += "\nほか " + std::to_string(run.skipped.size() - kMostNamed) + " 件";
  }
  if (run.cancelled) report += "\n\nｷｬﾝｾﾙにより、残りのファイルは読み込んでいません。";
  return report;
}

std::string UnexpectedError(int error_number, std::string_view error_text) {
  return std::to_string(error_number) + " " + std::string(error_text) +
         "\n予期しないエラーです。この番号と状況を明記の上、作者へ電子メールでご報告ください。";
}

}  // namespace file_command_messages
}  // namespace vorn::tools
