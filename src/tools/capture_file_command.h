// The main window's command "ファイルからの取込" (ReadCaptureFile): asks for files or a folder,
// chooses the parse mode by the extension and the user's answers, reads them into one capture
// list under a progress meter with the windows disabled, and reports the result.
#pragma once

#include <string>
#include <string_view>

#include "capture/capture_list.h"
#include "capture/capture_run.h"
#include "platform/prompter.h"
#include "platform/ui_hooks.h"
#include "tools/app_state.h"
#include "tools/bulk_registration.h"

namespace vorn::tools {

// The capture list window as the file command drives it.
class CaptureListSurface {
 public:
  virtual ~CaptureListSurface() = default;
  // Shows the window, not modal; for an ID PICK read its lines cannot be deleted.
  virtual void Open(bool idpick_read) = 0;
  virtual capture::CaptureList& List() = 0;
  // The label naming where the lines came from (UTF-8).
  virtual void SetSourceCaption(const std::string& caption) = 0;
  virtual void CloseWindow() = 0;
  // In front of the other windows, so that the end message's pointer to it is seen.
  virtual void BringToFront() = 0;
};

struct FileCommandEnv {
  AppState& state;
  platform::Prompter& prompter;
  platform::UiHooks& ui;
  RunWindows& windows;
  CaptureListSurface& capture_list;
  ProgressMeter& meter;
  capture::CaptureList& online_list;
};

// The filter of the file dialog; the archives' entry shows the packed logs the read opens.
inline constexpr std::string_view kCaptureFileFilter =
    "ﾛｸﾞﾌｧｲﾙ(*.LOG)|*.LOG|ﾃｷｽﾄﾌｧｲﾙ(*.TXT)|*.TXT|VORNﾃﾞｰﾀﾌｧｲﾙ(*.DAT)|*.DAT|"
    "IDPICKﾌｧｲﾙ(*.LST)|*.LST|"
    "書庫ﾌｧｲﾙ(*.LZH;*.LHA;*.ZIP;*.TAR;*.TGZ;*.GZ;*.BZ2;*.XZ;*.7Z)|*.LZH;*.LHA;*.ZIP;*.TAR;*.TGZ;*.GZ;*.BZ2;*.XZ;*.7Z|"
    "全てのﾌｧｲﾙ(*.*)|*.*";

void ReadCaptureFile(FileCommandEnv& env);

// The messages of the command (UTF-8).
namespace file_command_messages {
inline constexpr std::string_view kCloseOnlineList = "オンラインリストを閉じてから、ご使用ください。";
std::string IdPickQuestion(std::string_view path);
std::string DataFileQuestion(std::string_view path);
std::string StartNotice(std::string_view source_mark, std::string_view path,
                        std::string_view data_file_name);
std::string GeneralQuestion(std::string_view path, std::string_view data_file_name);
std::string NothingFound(std::string_view path);
std::string Finished(std::string_view path);
// The error number and the system's text, for a failure other than a missing file or folder.
std::string UnexpectedError(int error_number, std::string_view error_text);
// The label of a run of several inputs: the first and how many others.
std::string SeveralInputs(std::string_view first, size_t others);
// The end report of a run of several inputs: how many were read and skipped, each skipped by
// its name and problem, and whether the user cancelled.
std::string RunReport(const capture::RunResult& run);
}  // namespace file_command_messages

}  // namespace vorn::tools
