// Typing into the terminal: into a session attached through the link when there is one,
// else into the terminal program's window, found by a word of its caption, as escaped
// keystrokes.
#pragma once

#include <string>
#include <string_view>

#include "platform/desktop_windows.h"
#include "platform/prompter.h"
#include "platform/ui_hooks.h"

namespace vorn::mainwin {

// The word of the terminal's caption when the settings name no other.
inline constexpr std::string_view kDefaultTerminalWord = "Quolan";
inline constexpr std::string_view kTerminalNotRunning =
    "Quolan が起動していません。\nQuolan を起動するか、または vornbook-cli session で端末を起動してください。";

// A terminal session of vornbook-cli attached to the program: what it is sent arrives in the
// session's input as if typed.
class SessionTerminal {
 public:
  virtual ~SessionTerminal() = default;
  virtual bool Attached() const = 0;
  // False when the session has gone meanwhile.
  virtual bool Type(std::string_view utf8) = 0;
};

// True when the terminal commands have a terminal: an attached session or the window.
bool TerminalRunning(platform::DesktopWindows& windows, const SessionTerminal* session,
                     std::string_view word, platform::UiHooks& ui);

// One character (UTF-8) as a keystroke string: ( ) { } + [ ] % ^ ~ in braces, any other
// character as it is.
std::string EscapeKeystroke(std::string_view character);

// The caption of the first window, front to back, that contains `word` and is not the
// program's own main window; "" when there is none.
std::string FindTerminalWindow(platform::DesktopWindows& windows, std::string_view word,
                               platform::UiHooks& ui);

enum class SendOutcome { Sent, NotRunning, Failed };

struct SendResult {
  SendOutcome outcome = SendOutcome::Sent;
  int error = 0;  // the system's error number when Failed
};

// With a session attached, `utf8_text` goes into its input, followed by CR when `enter` is
// set. Otherwise activates the terminal's window and types `utf8_text` one character per
// keystroke string, each processed before the next; "{ENTER}" goes with the last character
// when `enter` is set. A terminal that is missing or has gone is reported here
// (kTerminalNotRunning); other failures are returned for the caller to report or not.
SendResult SendTextToTerminal(platform::DesktopWindows& windows, platform::Prompter& prompter,
                              platform::UiHooks& ui, std::string_view word,
                              std::string_view utf8_text, bool enter,
                              SessionTerminal* session = nullptr);

// The message of a failure while typing: the error number, a line break, "予期しないエラーです。".
std::string UnexpectedSendError(int error);

}  // namespace vorn::mainwin
