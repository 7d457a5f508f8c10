/*
 * Tests the colour logic without any widgets: an element and a button together name one colour
 * slot, and pressing the button asks the prompter for a new value and applies it to the window.
 * Presses and defaults change only the window. The settings file is written by Ok(), which stores
 * the full set of colours and returns false when the write fails.
 */
#include "lists/color_settings.h"

#include <gtest/gtest.h>

#include "platform/color_value.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace vorn::lists {
namespace {

using mainwin::ColorSlot;
using platform::Rgb;

// The main window's colours as the settings act on them; every apply is counted.
class FakeWindow final : public mainwin::ColoredWindow {
 public:
  const mainwin::MainColors& Colors() const override { return colors; }
  void ApplyColors(const mainwin::MainColors& c) override {
    colors = c;
    ++applied;
  }
  platform::ColorValue Of(ColorSlot slot) const { return mainwin::ColorOf(colors, slot); }

  mainwin::MainColors colors = mainwin::DefaultMainColors();
  int applied = 0;
};

// form_ is built from the three members above it, so it must stay last.
class ColorSettingsTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  ledger::Settings settings_{dir_ / "VORN_E.INI"};
  FakeWindow window_;
  platform::ScriptedPrompter prompter_;
  ColorSettings form_{window_, settings_, prompter_};
};

TEST(ColorTargets, EachElementReachesItsOwnColours) {
  using enum ColorSlot;
  // One row for each element in element order, with the columns in button order. An empty entry
  // means that the element has no such colour. An element added without a row here would get three
  // empty entries and fail on its background.
  struct Row {
    std::optional<ColorSlot> back, text, caption;
  } rows[kColorElementCount] = {
      {IdBack, IdText, IdButton},
      {HandleBack, HandleText, HandleButton},
      {GroupBack, GroupText, GroupButton},
      {MemoBack, MemoText, std::nullopt},
      {DateBack, DateText, std::nullopt},
      {DetailBack, DetailText, std::nullopt},
      {Back, std::nullopt, std::nullopt},  // ﾌｫｰﾑ: only the background
  };
  for (int e = 0; e < kColorElementCount; ++e) {
    EXPECT_EQ(ColorTargetOf(e, ColorButton::Back), rows[e].back) << e;
    EXPECT_EQ(ColorTargetOf(e, ColorButton::Text), rows[e].text) << e;
    EXPECT_EQ(ColorTargetOf(e, ColorButton::Caption), rows[e].caption) << e;
  }
}

TEST_F(ColorSettingsTest, TheDialogStartsFromTheTargetsColourAndAppliesAtOnce) {
  form_.ChooseElement(3);  // メモ
  EXPECT_FALSE(form_.Enabled(ColorButton::Caption));
  prompter_.Queue(platform::ColorValue{Rgb(1, 2, 3)});
  form_.PressColorButton(ColorButton::Text);
  // Stops the test before the lines below index an empty list.
  ASSERT_EQ(prompter_.boxes().size(), 1u);
  EXPECT_EQ(prompter_.boxes()[0].kind, platform::RecordedBox::Kind::Color);
  EXPECT_EQ(prompter_.boxes()[0].text, "-2147483640");  // the memo's text colour before
  EXPECT_EQ(window_.Of(ColorSlot::MemoText), Rgb(1, 2, 3));
  // The memo's background keeps its default, so the press changed the text slot alone.
  EXPECT_EQ(window_.Of(ColorSlot::MemoBack), platform::ParseColorValue("16777215"));
  // A press shows the colour but creates no settings file; storing waits for Ok().
  EXPECT_FALSE(std::filesystem::exists(settings_.path()));
}

TEST_F(ColorSettingsTest, CancelPutsBackTheColourOfThatPressOnly) {
  form_.ChooseElement(6);  // ﾌｫｰﾑ
  prompter_.Queue(platform::ColorValue{Rgb(10, 20, 30)});
  form_.PressColorButton(ColorButton::Back);
  // An empty reply is a cancel. The second press starts from Rgb(10, 20, 30), left by the first,
  // and must return to that and not to the default colour.
  prompter_.Queue(std::monostate{});
  form_.PressColorButton(ColorButton::Back);
  EXPECT_EQ(prompter_.boxes()[1].text, platform::ColorValueText(Rgb(10, 20, 30)));
  EXPECT_EQ(window_.Of(ColorSlot::Back), Rgb(10, 20, 30));
  // A button the element has not is no press at all.
  form_.PressColorButton(ColorButton::Text);
  // Still two boxes: the press on the missing text button asked nothing.
  EXPECT_EQ(prompter_.boxes().size(), 2u);
}

TEST_F(ColorSettingsTest, DefaultsAreShownButNotWritten) {
  settings_.Write(ledger::keys::IDBack, "255");
  // Loads the stored 255 into the window first, so that the defaults really replace something.
  window_.colors = mainwin::ReadMainColors(settings_);
  form_.ApplyDefaults();
  EXPECT_EQ(window_.colors, mainwin::DefaultMainColors());
  EXPECT_EQ(settings_.Read(ledger::keys::IDBack), "255");
}

TEST_F(ColorSettingsTest, OkWritesTheSixteenKeysInTheirOrderInOneRewrite) {
  // The file already holds IDFont. That line keeps its place at the top and the fifteen other keys
  // are added below it.
  testing::WriteBytes(settings_.path(), "[Color]\r\nIDFont=-2147483640\r\n");
  window_.colors = mainwin::ReadMainColors(settings_);
  form_.ChooseElement(1);
  // Blue is the high byte of the stored number: 255 * 65536 = 16711680, the HANBtn value expected
  // below.
  prompter_.Queue(platform::ColorValue{Rgb(0, 0, 255)});
  form_.PressColorButton(ColorButton::Caption);
  int reports = 0;
  // Registered before the successful Ok(), so the final count of 1 covers both calls: none for the
  // good write, and one, not sixteen, for the failed one.
  settings_.OnWriteFailure([&](const std::string&) { ++reports; });
  ASSERT_TRUE(form_.Ok());
  EXPECT_EQ(testing::ReadBytes(settings_.path()),
            "[Color]\r\n"
            "IDFont=-2147483640\r\n"
            "Back=12632256\r\n"
            "IDBack=16777215\r\n"
            "HANFont=-2147483640\r\n"
            "HANBack=16777215\r\n"
            "GPFont=-2147483640\r\n"
            "GPBack=16777215\r\n"
            "MEMOFont=-2147483640\r\n"
            "MEMOBack=16777215\r\n"
            "DATEFont=-2147483640\r\n"
            "DATEBack=16777215\r\n"
            "IDBtn=-2147483640\r\n"
            "HANBtn=16711680\r\n"
            "GPBtn=-2147483640\r\n"
            "DetFont=-2147483640\r\n"
            "DetBack=16777215\r\n");

  std::filesystem::remove(settings_.path());
  // A folder at the file's path makes the write fail whatever the user's rights are.
  std::filesystem::create_directory(settings_.path());
  EXPECT_FALSE(form_.Ok());
  EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace vorn::lists
