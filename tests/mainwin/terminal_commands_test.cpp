/*
 * Tests the commands that type the ID field into a terminal window and that start and end the
 * link. The fixture supplies a fake edit strip, a fixed list of window captions and a scripted
 * prompter. Each test reads back what the commands left there: captions activated, keystroke
 * strings, boxes shown and host calls.
 */
#include "mainwin/terminal_commands.h"

#include <gtest/gtest.h>

#include "mainwin/records_test_support.h"

namespace vorn::mainwin {
namespace {

class TerminalCommandsTest : public ::testing::Test {
 protected:
  // The callbacks write into the fixture through `this`, so their results can still be read after
  // a temporary command object is gone.
  TerminalCommands Commands() {
    TerminalLinkHost host;
    host.set_link_enabled = [this](bool on) { link_enabled.push_back(on); };
    host.open_online_list = [this] { ++opened; };
    return TerminalCommands(strip, app, windows, prompter, platform::NoUiHooks(), host);
  }

  // `dir` and `clock` stand before `app` because its initializer uses both, and members are
  // initialized in declaration order.
  testing::TempDir dir;
  text::FixedClock clock{{1997, 3, 4, 5, 6, 7}};
  tools::AppState app{dir.path(), clock};
  FakeEditStrip strip;
  platform::FixedDesktopWindows windows{{"Vornbook for Quolan", "chat.log - Quolan"}};
  platform::ScriptedPrompter prompter;
  std::vector<bool> link_enabled;
  int opened = 0;
};

TEST_F(TerminalCommandsTest, SendIdTypesTheTrimmedIdWithEnter) {
  // Fill keeps the outer blanks, so the trimming seen below happens in SendId.
  strip.Fill(" A+B%1  ");
  Commands().SendId();
  EXPECT_EQ(windows.activated, std::vector<std::string>{"chat.log - Quolan"});
  EXPECT_EQ(windows.typed, (std::vector<std::string>{"A", "{+}", "B", "{%}", "1{ENTER}"}));
  EXPECT_TRUE(prompter.boxes().empty());
}

TEST_F(TerminalCommandsTest, EightCharactersAreEightKeystrokeStrings) {
  strip.Fill("PCA01234");
  Commands().SendId();
  ASSERT_EQ(windows.typed.size(), 8u);
  EXPECT_EQ(windows.typed.back(), "4{ENTER}");
}

TEST_F(TerminalCommandsTest, TheCaptionWordComesFromTheSettings) {
  app.options.TerminalWord = "xterm";
  windows.SetCaptions({"Quolan", "user@host: ~ - xterm"});
  strip.Fill("ID1");
  Commands().SendId();
  EXPECT_EQ(windows.activated, std::vector<std::string>{"user@host: ~ - xterm"});
}

TEST_F(TerminalCommandsTest, StartLinkNeedsARunningTerminal) {
  TerminalCommands commands = Commands();
  commands.StartLink();
  EXPECT_EQ(link_enabled, std::vector<bool>{false});
  EXPECT_EQ(opened, 1);
  commands.LinkEnded();
  EXPECT_EQ(link_enabled, (std::vector<bool>{false, true}));

  // With only the application's own caption left, the start is refused: both counts stay as they
  // were and a warning appears.
  windows.SetCaptions({"Vornbook for Quolan"});
  commands.StartLink();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(link_enabled.size(), 2u);
  EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"Quolan が起動していません。\nQuolan を起動するか、または vornbook-cli session で端末を起動してください。"});
  EXPECT_EQ(prompter.boxes().back().icon, platform::Icon::Warning);
}

}  // namespace
}  // namespace vorn::mainwin
