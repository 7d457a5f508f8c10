#include "tools/capture_file_command.h"

#include <cerrno>
#include <optional>
#include <string>

#include "capture/capture_context.h"
#include "capture/capture_file.h"
#include "capture/capture_state.h"
#include "capture/input_file.h"

namespace vorn::tools {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
namespace messages = file_command_messages;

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
  switch (env.prompter.Message(messages::GeneralQuestion(path, name), Icon::Question,
                               Buttons::YesNoCancel)) {
    case Answer::Yes: return capture::call_mode::kFileMerge;
    case Answer::No: return capture::call_mode::kFileAll;
    default: return std::nullopt;
  }
}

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

// Ends the read: the meter goes, the pointer comes back, the report is shown outside the
// topmost band, and the windows are enabled again.
// A file or folder that is not there is the user's slip; anything else is unexpected.
void ReportOpenFailure(platform::Prompter& prompter, int error_number, const std::string& text) {
  if (error_number == ENOENT || error_number == ENOTDIR) {
    prompter.Warn(text);
  } else {
    prompter.Stop(messages::UnexpectedError(error_number, text));
  }
}

void Finish(FileCommandEnv& env, const std::string& path, bool report) {
  env.meter.Close();
  env.ui.EndBusy();
  const bool top = env.state.options.TopWindowOn == 1;
  if (top) LeaveTopmostBand(env.windows);
  if (report && env.capture_list.List().Count() == 0) {
    env.prompter.Inform(messages::NothingFound(path));
    env.capture_list.CloseWindow();
  } else if (report) {
    env.capture_list.BringToFront();
    env.prompter.Inform(messages::Finished(path));
  }
  if (top) ReturnToTopmostBand(env.windows);
  EnableRunWindows(env.windows);
}

}  // namespace

void ReadCaptureFile(FileCommandEnv& env) {
  AppState& state = env.state;
  if (state.flags.OnlineListOpen) {
    env.prompter.Warn(messages::kCloseOnlineList);
    return;
  }
  const auto chosen = env.prompter.OpenFile({std::string(kCaptureFileFilter), {}});
  if (!chosen || chosen->empty()) return;
  const std::string path = *chosen;
  if (capture::IsOpenDataFile(state.ledger, path)) {
    env.prompter.Stop(capture::OpenDataFileRefusal(path));
    return;
  }
  const auto mode = AskMode(env, path);
  if (!mode) return;
  if (const capture::InputFile probe(path); !probe.ok()) {
    ReportOpenFailure(env.prompter, probe.error_number(), probe.error());
    return;
  }

  PrepareScreen(env, *mode, path);
  const bool online_list_open = false;
  capture::CaptureContext ctx{state.capture, state.ledger, state.options, state.settings,
                              env.prompter,  env.ui,       state.clock,   env.capture_list.List(),
                              env.online_list, online_list_open};
  const capture::ReadResult read = capture::ReadCaptureFileContents(
      ctx, path, *mode, [&env](int percent) { env.meter.SetPercent(percent); });
  switch (read.status) {
    case capture::ReadStatus::Done:
      Finish(env, path, true);
      break;
    case capture::ReadStatus::OutOfMemory:
      env.prompter.Stop(capture::OutOfMemoryNotice());
      Finish(env, path, true);
      break;
    case capture::ReadStatus::CannotOpen:
    case capture::ReadStatus::ReadError:
      // The windows are given back, so the program stays usable.
      env.prompter.Stop(messages::UnexpectedError(read.error_number, read.error_text));
      Finish(env, path, false);
      break;
  }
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

std::string UnexpectedError(int error_number, std::string_view error_text) {
  return std::to_string(error_number) + " " + std::string(error_text) +
         "\n予期しないエラーです。この番号と状況を明記の上、作者へ電子メールでご報告ください。";
}

}  // namespace file_command_messages
}  // namespace vorn::tools
