// The program's windows and commands, put together: the main window with its record and
// field commands, the capture list with the file command and the bulk registration, and the
// dialogs the commands open. main() builds one; tests build one over their own prompter,
// clipboard, help and clock.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "capture/capture_list.h"
#include "lists/data_list_window.h"
#include "mainwin/clipboard_commands.h"
#include "mainwin/edit_strip.h"
#include "mainwin/link_endpoint.h"
#include "mainwin/link_items.h"
#include "mainwin/main_window.h"
#include "mainwin/qt_ledger_follower.h"
#include "mainwin/record_commands.h"
#include "mainwin/terminal_commands.h"
#include "platform/clipboard.h"
#include "platform/desktop_windows.h"
#include "platform/help.h"
#include "platform/qt_link_server.h"
#include "platform/prompter.h"
#include "platform/ui_hooks.h"
#include "tools/app_state.h"
#include "tools/capture_list_window.h"
#include "tools/online_list_window.h"
#include "tools/qt_companion_windows.h"

namespace vorn::app {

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
              mainwin::MainWindowSetup setup = {});
  ~Application();

  // The load steps of the main window, then the window shown and the link endpoint open.
  // False when the program must end (a ledger over its record limit).
  bool Start();

  tools::AppState& state() { return state_; }
  mainwin::MainWindow& main_window() { return window_; }
  tools::CaptureListWindow& capture_list_window() { return *capture_list_; }
  lists::DataListWindow& data_list_window() { return *data_list_; }
  tools::OnlineListWindow& online_list_window() { return *online_list_; }
  // The link's items, server and endpoint, as the tests and the latency benchmark watch them.
  mainwin::LinkItems& link_items() { return link_items_; }
  platform::LinkServer& link_server() { return link_server_; }
  const mainwin::LinkEndpoint& link_endpoint() const { return endpoint_; }

 private:
  // The capture list window as the main window's commands see it.
  class CaptureListLink final : public mainwin::CaptureListAccess {
   public:
    explicit CaptureListLink(Application& app) : app_(app) {}
    bool IsOpen() const override;
    bool ShowsIdPickList() const override;
    std::optional<int> SelectedRow() const override;
    void ClearMark(int row) override;

   private:
    Application& app_;
  };

  // Help at a context number, for the windows and dialogs the application builds.
  std::function<void(int)> HelpAt();
  mainwin::RecordDialogs Dialogs();
  // The hand-over and the handle copy of a list of captured lines into the main window.
  tools::CapturedLineHost CapturedLineHostOf(mainwin::LookUpSource source);
  tools::CaptureListHost CaptureListHostOf();
  tools::OnlineListHost OnlineListHostOf();
  mainwin::TerminalLinkHost TerminalLinkHostOf();
  void ServeMainItems();
  void OpenLinkEndpoint();
  void OnTerminalLine(std::string_view line, text::IncomingEncoding& encoding);
  void WireCommands();
  void RunFileCommand();
  lists::DataListHost DataListHostOf();

  Platform platform_;
  tools::AppState state_;
  mainwin::MainWindow window_;
  CaptureListLink capture_link_{*this};
  mainwin::RecordCommands records_;
  mainwin::ClipboardCommands fields_;
  tools::CompanionWindows companions_;
  mainwin::TerminalCommands terminal_;
  std::unique_ptr<tools::CaptureListWindow> capture_list_;
  std::unique_ptr<lists::DataListWindow> data_list_;
  std::unique_ptr<mainwin::LedgerFollower> follower_;
  std::unique_ptr<tools::OnlineListWindow> online_list_;
  mainwin::LinkItems link_items_;
  mainwin::LinkEndpoint endpoint_;
  platform::LinkServer link_server_;
};

}  // namespace vorn::app
