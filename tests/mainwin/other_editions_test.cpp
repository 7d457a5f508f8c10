/*
 * Runs the startup check against fake desktops and a scripted prompter. Window captions go in, and
 * the tests look at the returned verdict, the message boxes shown and the windows activated.
 */
#include "mainwin/other_editions.h"

#include <gtest/gtest.h>

#include "platform/scripted_prompter.h"

namespace vorn::mainwin {
namespace {

TEST(OtherEditions, NoneRunningLetsTheProgramStart) {
  // The first caption resembles an edition's but must not count as one, so sharing the program
  // name is not enough for a match.
  platform::FixedDesktopWindows windows({"Vornbook for Quolan", "Quolan - log.txt", "Terminal"});
  platform::ScriptedPrompter prompter;
  EXPECT_FALSE(OtherEditionRunning(windows, prompter));
  EXPECT_TRUE(prompter.boxes().empty());
}

TEST(OtherEditions, ARunningEditionIsActivatedAndRefused) {
  // The caption comes from the program's own table, and an unrelated window precedes it, so the
  // check has to look past the first window.
  platform::FixedDesktopWindows windows({"Terminal", std::string(kOtherEditionCaptions[2])});
  platform::ScriptedPrompter prompter;
  EXPECT_TRUE(OtherEditionRunning(windows, prompter));
  ASSERT_EQ(prompter.boxes().size(), 1u);
  EXPECT_EQ(prompter.boxes()[0].text, "他バージョンの『Vornbook』と同時に使用する事は出来ません。");
  EXPECT_EQ(prompter.boxes()[0].icon, platform::Icon::Stop);
  EXPECT_EQ(windows.activated, std::vector<std::string>{std::string(kOtherEditionCaptions[2])});
}

// A desktop whose window manager refuses to activate windows.
class NoActivation final : public platform::DesktopWindows {
 public:
  std::vector<std::string> TopLevelCaptions() override { return {"Vornbook for PC-VAN"}; }
  bool Activate(std::string_view) override { return false; }
  platform::TypeResult Type(std::string_view) override { return {}; }
};

// The refusal must not depend on Activate succeeding: with false returned, the result is still
// true and one message is shown.
TEST(OtherEditions, AnEditionThatCannotBeActivatedIsStillRefused) {
  NoActivation windows;
  platform::ScriptedPrompter prompter;
  EXPECT_TRUE(OtherEditionRunning(windows, prompter));
  EXPECT_EQ(prompter.MessageTexts().size(), 1u);
}

}  // namespace
}  // namespace vorn::mainwin
