// The program's windows and commands, put together: the main window with its record and
// field commands, the capture list with the file command and the bulk registration, and the
// dialogs the commands open. main() builds one; tests build one over their own prompter,
// clipboard, help and clock.
#pragma once

#include <filesystem>
#include <memory>

#include "capture/capture_list.h"
#include "mainwin/clipboard_commands.h"
#include "mainwin/edit_strip.h"
#include "mainwin/main_window.h"
#include "mainwin/record_commands.h"
#include "platform/clipboard.h"
#include "platform/desktop_windows.h"
#include "platform/help.h"
#include "platform/prompter.h"
#include "platform/ui_hooks.h"
#include "tools/app_state.h"
#include "tools/capture_list_window.h"
#include "tools/qt_companion_windows.h"

namespace vorn::mainwin {

struct Platform {
  platform::Prompter& prompter;
  platform::UiHooks& ui;
  platform::Help& help;
  platform::Clipboard& clipboard;
  text::Clock& clock;
  platform::DesktopWindows& desktop;  // the terminal's window is found and typed into here
};

class Application {
 public:
  Application(const std::filesystem::path& program_dir, Platform platform,
              MainWindowSetup setup = {});
  ~Application();

  // The load steps of the main window, then the window shown. False when the program must
  // end (a ledger over its record limit).
  bool Start();

  tools::AppState& state() { return state_; }
  MainWindow& main_window() { return window_; }
  tools::CaptureListWindow& capture_list_window() { return *capture_list_; }

 private:
  // The capture list window as the main window's commands see it.
  class CaptureListLink final : public CaptureListAccess {
   public:
    explicit CaptureListLink(Application& app) : app_(app) {}
    bool IsOpen() const override;
    std::string SourceCaption() const override;
    std::optional<int> SelectedRow() const override;
    void ClearMark(int row) override;

   private:
    Application& app_;
  };

  RecordDialogs Dialogs();
  tools::CaptureListHost CaptureListHostOf();
  void WireCommands();
  void RunFileCommand();

  Platform platform_;
  tools::AppState state_;
  MainWindow window_;
  CaptureListLink capture_link_{*this};
  RecordCommands records_;
  ClipboardCommands fields_;
  tools::CompanionWindows companions_;
  std::unique_ptr<tools::CaptureListWindow> capture_list_;
  // The online list arrives with the terminal link; until then the file command sees it
  // closed and empty.
  capture::VectorCaptureList online_list_;
};

}  // namespace vorn::mainwin
