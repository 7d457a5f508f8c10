// The main window's commands toward the terminal: send the ID field as typed keys, and
// start the online link (the online list) when a terminal is running.
#pragma once

#include <functional>

#include "mainwin/edit_strip.h"
#include "mainwin/terminal_link.h"
#include "platform/desktop_windows.h"
#include "platform/prompter.h"
#include "platform/ui_hooks.h"
#include "tools/app_state.h"

namespace vorn::mainwin {

struct TerminalLinkHost {
  // The link button and menu item (Command::TerminalLink), with the button's enabled or
  // disabled picture.
  std::function<void(bool enabled)> set_link_enabled;
  std::function<void()> open_online_list;
};

class TerminalCommands {
 public:
  // `session`, when given, is typed into before the terminal's window is looked for.
  TerminalCommands(EditStrip& strip, tools::AppState& state, platform::DesktopWindows& windows,
                   platform::Prompter& prompter, platform::UiHooks& ui, TerminalLinkHost host,
                   SessionTerminal* session = nullptr);

  // Command::SendId: the trimmed ID, each character as a keystroke, Enter with the
  // last. Failures other than a missing terminal end the command without a word.
  void SendId();
  // Command::TerminalLink: with a terminal running (an attached session or the window), the
  // link command is disabled and the online list opens; without one, a warning.
  void StartLink();
  // The online list has closed.
  void LinkEnded();

 private:
  std::string TerminalWord() const;

  EditStrip& strip_;
  tools::AppState& state_;
  platform::DesktopWindows& windows_;
  platform::Prompter& prompter_;
  platform::UiHooks& ui_;
  TerminalLinkHost host_;
  SessionTerminal* session_;
};

}  // namespace vorn::mainwin
