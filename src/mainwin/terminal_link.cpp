/*
 * Delivers text to the terminal by one of two routes. An attached session takes the whole text in
 * one call; failing that, the window is found by its caption, activated and typed into character
 * by character. The keystroke route stops at the first failure, and what was typed before it stays
 * typed.
 */
#include "mainwin/terminal_link.h"

#include <algorithm>

#include "mainwin/other_editions.h"
#include "text/cp932.h"

namespace vorn::mainwin {
std::string EscapeKeystroke(std::string_view character) {
  constexpr std::string_view kSpecial = "(){}+[]%^~";
  // Only single-byte characters can be special, so "+" becomes "{+}" while a multi-byte character
  // passes unchanged.
  if (character.size() == 1 && kSpecial.find(character[0]) != std::string_view::npos) {
    return "{" + std::string(character) + "}";
  }
  return std::string(character);
}

std::string FindTerminalWindow(platform::DesktopWindows& windows, std::string_view word,
                               platform::UiHooks& ui) {
  for (const std::string& caption : windows.TopLevelCaptions()) {
    if (!caption.empty() && caption.find(word) != std::string::npos &&
        caption != kMainWindowCaption) {
      return caption;
    }
    ui.PumpEvents();
  }
  return {};
}

bool TerminalRunning(platform::DesktopWindows& windows, const SessionTerminal* session,
                     std::string_view word, platform::UiHooks& ui) {
  return (session && session->Attached()) || !FindTerminalWindow(windows, word, ui).empty();
}

SendResult SendTextToTerminal(platform::DesktopWindows& windows, platform::Prompter& prompter,
                              platform::UiHooks& ui, std::string_view word,
                              std::string_view utf8_text, bool enter, SessionTerminal* session) {
  // A session that goes away during Type falls through to the window. Empty text with `enter`
  // still sends CR here, whereas the window route then types nothing.
  if (session && session->Attached() && session->Type(std::string(utf8_text) + (enter ? "\r" : ""))) {
    return {};
  }
  const std::string caption = FindTerminalWindow(windows, word, ui);
  if (caption.empty() || !windows.Activate(caption)) {
    prompter.Warn(kTerminalNotRunning);
    return {SendOutcome::NotRunning, 0};
  }
  for (size_t at = 0; at < utf8_text.size();) {
    // Clamped so that a sequence cut off at the end of the text stays within it.
    const size_t length = std::min(text::Utf8SequenceLength(static_cast<unsigned char>(utf8_text[at])),
                                   utf8_text.size() - at);
    std::string keys = EscapeKeystroke(utf8_text.substr(at, length));
    at += length;
    // `at` is already past this character, so "AB" is typed as "A", then "B{ENTER}".
    if (enter && at == utf8_text.size()) keys += "{ENTER}";
    const platform::TypeResult typed = windows.Type(keys);
    if (typed.kind == platform::TypeResult::Kind::WindowGone) {
      prompter.Warn(kTerminalNotRunning);
      return {SendOutcome::NotRunning, 0};
    }
    if (typed.kind == platform::TypeResult::Kind::Failed) return {SendOutcome::Failed, typed.error};
  }
  return {};
}

std::string UnexpectedSendError(int error) {
  return std::to_string(error) + "\n予期しないエラーです。";
}

}  // namespace vorn::mainwin
