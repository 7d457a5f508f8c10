/*
 * Passes the send and link commands on to the terminal code, which tries an attached session
 * before the terminal's window. The link command stays disabled from StartLink until LinkEnded.
 */
#include "mainwin/terminal_commands.h"

#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::mainwin {

TerminalCommands::TerminalCommands(EditStrip& strip, tools::AppState& state,
                                   platform::DesktopWindows& windows, platform::Prompter& prompter,
                                   platform::UiHooks& ui, TerminalLinkHost host,
                                   SessionTerminal* session)
    : strip_(strip), state_(state), windows_(windows), prompter_(prompter), ui_(ui),
      host_(std::move(host)), session_(session) {}

std::string TerminalCommands::TerminalWord() const {
  const std::string& word = state_.options.TerminalWord;
  // The setting is cp932 but is compared with UTF-8 captions; an empty one would match every
  // caption, hence the default.
  return word.empty() ? std::string(kDefaultTerminalWord) : text::Cp932ToUtf8(word);
}

void TerminalCommands::SendId() {
  const std::string id = text::Cp932ToUtf8(text::Trim(strip_.IdText()));
  SendTextToTerminal(windows_, prompter_, ui_, TerminalWord(), id, true, session_);
}

void TerminalCommands::StartLink() {
  if (!TerminalRunning(windows_, session_, TerminalWord(), ui_)) {
    prompter_.Warn(kTerminalNotRunning);
    return;
  }
  // Disabled before the list opens: if LinkEnded runs during the opening, a later disable would
  // leave the command off.
  if (host_.set_link_enabled) host_.set_link_enabled(false);
  if (host_.open_online_list) host_.open_online_list();
}

void TerminalCommands::LinkEnded() {
  if (host_.set_link_enabled) host_.set_link_enabled(true);
}

}  // namespace vorn::mainwin
