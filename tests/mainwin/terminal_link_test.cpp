/*
 * Tests finding a terminal by its caption, turning text into keystrokes and delivering it to a
 * window or an attached session. A window gets one string per character, with special characters
 * in braces, while a session gets the whole text at once. The tests also separate a terminal that
 * is absent, which is reported in a box, from other failures, which are only returned. The last
 * test covers joining an extra word to an ID.
 */
#include "mainwin/terminal_link.h"

#include <gtest/gtest.h>

#include "mainwin/plus_word.h"
#include "platform/scripted_prompter.h"
#include "support/recording_session.h"

namespace vorn::mainwin {
namespace {

using platform::FixedDesktopWindows;

TEST(TerminalLink, TheOwnWindowIsSkippedAndTheNextQuolanWindowFound) {
  // Two captions besides the application's own match the word; the earlier one in the list is
  // returned. When nothing but the own window matches, the result is an empty string.
  FixedDesktopWindows windows({"Editor", "Vornbook for Quolan", "log.txt - Quolan", "Quolan"});
  EXPECT_EQ(FindTerminalWindow(windows, kDefaultTerminalWord, platform::NoUiHooks()),
            "log.txt - Quolan");
  FixedDesktopWindows none({"Vornbook for Quolan", "Editor"});
  EXPECT_EQ(FindTerminalWindow(none, kDefaultTerminalWord, platform::NoUiHooks()), "");
}

TEST(TerminalLink, SpecialCharactersAreSentInBraces) {
  for (char c : std::string_view("(){}+[]%^~")) {
    EXPECT_EQ(EscapeKeystroke(std::string(1, c)), std::string("{") + c + "}");
  }
  EXPECT_EQ(EscapeKeystroke("A"), "A");
  // A character outside ASCII passes through whole, although it takes several bytes in UTF-8.
  EXPECT_EQ(EscapeKeystroke("あ"), "あ");
}

TEST(TerminalLink, OneKeystrokeStringPerCharacterWithEnterOnTheLast) {
  FixedDesktopWindows windows({"Quolan"});
  platform::ScriptedPrompter prompter;
  const SendResult result = SendTextToTerminal(windows, prompter, platform::NoUiHooks(),
                                               kDefaultTerminalWord, "PCA0+%あ", true);
  EXPECT_EQ(result.outcome, SendOutcome::Sent);
  EXPECT_EQ(windows.activated, std::vector<std::string>{"Quolan"});
  // The text is split by character, not by byte, so the last character stays in one piece and
  // carries the Enter with it.
  EXPECT_EQ(windows.typed, (std::vector<std::string>{"P", "C", "A", "0", "{+}", "{%}",
                                                     "あ{ENTER}"}));
  EXPECT_TRUE(prompter.boxes().empty());
}

TEST(TerminalLink, WithoutEnterNothingFollowsTheLastCharacter) {
  FixedDesktopWindows windows({"Quolan"});
  platform::ScriptedPrompter prompter;
  SendTextToTerminal(windows, prompter, platform::NoUiHooks(), kDefaultTerminalWord, "ab", false);
  EXPECT_EQ(windows.typed, (std::vector<std::string>{"a", "b"}));
}

TEST(TerminalLink, AMissingOrVanishedTerminalIsReported) {
  platform::ScriptedPrompter prompter;
  FixedDesktopWindows none({"Vornbook for Quolan"});
  EXPECT_EQ(SendTextToTerminal(none, prompter, platform::NoUiHooks(), kDefaultTerminalWord, "a",
                               true)
                .outcome,
            SendOutcome::NotRunning);
  FixedDesktopWindows gone({"Quolan"});
  // The window is found but vanishes during typing. The first string is recorded and the second is
  // not sent, so "ab" leaves one entry, and the outcome is the same as for a window that was never
  // there.
  gone.next_type_result = {platform::TypeResult::Kind::WindowGone, 0};
  EXPECT_EQ(SendTextToTerminal(gone, prompter, platform::NoUiHooks(), kDefaultTerminalWord, "ab",
                               true)
                .outcome,
            SendOutcome::NotRunning);
  EXPECT_EQ(gone.typed.size(), 1u);
  // Both cases show the same message, once for each call.
  EXPECT_EQ(prompter.MessageTexts(),
            (std::vector<std::string>{"Quolan が起動していません。\nQuolan を起動するか、または vornbook-cli session で端末を起動してください。", "Quolan が起動していません。\nQuolan を起動するか、または vornbook-cli session で端末を起動してください。"}));
}

TEST(TerminalLink, AnAttachedSessionIsTypedIntoBeforeAnyWindow) {
  FixedDesktopWindows windows({"Quolan"});
  platform::ScriptedPrompter prompter;
  testing::RecordingSession session;
  session.attached = true;
  EXPECT_TRUE(TerminalRunning(windows, &session, kDefaultTerminalWord, platform::NoUiHooks()));
  EXPECT_EQ(SendTextToTerminal(windows, prompter, platform::NoUiHooks(), kDefaultTerminalWord, "PCA0+%あ",
                               true, &session)
                .outcome,
            SendOutcome::Sent);
  SendTextToTerminal(windows, prompter, platform::NoUiHooks(), kDefaultTerminalWord, "ab", false, &session);
  // A session takes the raw text: no braces around + and %, and a carriage return in place of
  // {ENTER}. Without Enter nothing is appended.
  EXPECT_EQ(session.typed, (std::vector<std::string>{"PCA0+%あ\r", "ab"}));
  EXPECT_TRUE(windows.activated.empty());

  // A session gone since it attached leaves the window to type into.
  session.gone = true;
  // The same call falls back to the window, so the text is back in keystroke form and no box is
  // shown.
  SendTextToTerminal(windows, prompter, platform::NoUiHooks(), kDefaultTerminalWord, "c", true, &session);
  EXPECT_EQ(windows.typed, std::vector<std::string>{"c{ENTER}"});
  FixedDesktopWindows none;
  // `attached` is still true here, so being attached is not enough: with the session gone and no
  // window open, nothing counts as running.
  EXPECT_FALSE(TerminalRunning(none, &session, kDefaultTerminalWord, platform::NoUiHooks()));
  EXPECT_TRUE(prompter.boxes().empty());
}

TEST(TerminalLink, OtherFailuresAreLeftToTheCaller) {
  FixedDesktopWindows windows({"Quolan"});
  // A failure other than a vanished window hands its error number back in the result and opens no
  // box; the caller can build the text with UnexpectedSendError, which puts the number on the
  // first line.
  windows.next_type_result = {platform::TypeResult::Kind::Failed, 5};
  platform::ScriptedPrompter prompter;
  const SendResult result = SendTextToTerminal(windows, prompter, platform::NoUiHooks(),
                                               kDefaultTerminalWord, "ab", true);
  EXPECT_EQ(result.outcome, SendOutcome::Failed);
  EXPECT_EQ(result.error, 5);
  EXPECT_TRUE(prompter.boxes().empty());
  EXPECT_EQ(UnexpectedSendError(5), "5\n予期しないエラーです。");
}

TEST(PlusWord, PositionAndBlank) {
  struct Case {
    const char* word;
    int position;
    int space;
    const char* sent;
  } cases[] = {
      {"", 0, 1, " PCA00001"},
      {"ab", 1, 1, "PCA00001 ab"},
      {"TO", 0, 0, "TOPCA00001"},
      {"TO", 1, 0, "PCA00001TO"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithPlusWord("PCA00001", c.word, c.position, c.space), c.sent) << c.word;
  }
}

}  // namespace
}  // namespace vorn::mainwin
