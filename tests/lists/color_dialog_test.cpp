/*
 * Drives the colour dialog with real mouse clicks on widgets found by object name, and checks what
 * reaches the window and the settings file. A click on an element decides which colour buttons
 * work. A click on a colour button asks the prompter for a colour, which goes to FakeWindow at
 * once. Only the OK test expects the settings to change; the defaults button and the close box
 * leave the file as it was. Replies must be queued before the click, because the click runs the
 * whole exchange before it returns.
 */
#include "lists/color_dialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/color_value.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace vorn::lists {
namespace {

using mainwin::ColorSlot;

// Keeps the applied colours in a public field, so a test can preset them before the dialog opens
// and read them after each click.
class FakeWindow final : public mainwin::ColoredWindow {
 public:
  const mainwin::MainColors& Colors() const override { return colors; }
  void ApplyColors(const mainwin::MainColors& c) override { colors = c; }
  mainwin::MainColors colors = mainwin::DefaultMainColors();
};

// state_ is built from dir_ and clock_, so both must stay declared before it. Each dialog is a
// local of its test and is gone before these members are destroyed.
class ColorDialogTest : public ::testing::Test {
 protected:
  std::unique_ptr<ColorDialog> Make() {
    auto dialog = std::make_unique<ColorDialog>(window_, state_, prompter_);
    // Without this the dialog would be hidden from the start and the checks that it closed would
    // prove nothing.
    dialog->show();
    return dialog;
  }
  static QPushButton* Button(ColorDialog& d, const QString& name) { return d.findChild<QPushButton*>(name); }
  static QPushButton* ColorButton(ColorDialog& d, int b) { return Button(d, QString("cmdCOLOR(%1)").arg(b)); }
  static void ChooseElement(ColorDialog& d, int e) {
    QTest::mouseClick(d.findChild<QRadioButton*>(QString("optCOLOR(%1)").arg(e)), Qt::LeftButton);
  }

  testing::TempDir dir_;
  text::FixedClock clock_{{}};
  tools::AppState state_{dir_.path(), clock_};
  FakeWindow window_;
  platform::ScriptedPrompter prompter_;
};

TEST_F(ColorDialogTest, ShowsItsTextsWithIdChosen) {
  auto d = Make();
  EXPECT_EQ(d->windowTitle(), "Vornbook ～色設定～");
  const char* elements[] = {"ID", "ﾊﾝﾄﾞﾙ", "ｸﾞﾙｰﾌﾟ", "メモ", "DATE", "詳細ﾋﾞｭｰﾜｰ", "ﾌｫｰﾑ"};
  for (int e = 0; e < kColorElementCount; ++e) {
    auto* option = d->findChild<QRadioButton*>(QString("optCOLOR(%1)").arg(e));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->text(), elements[e]);
    // Element 0 alone starts checked.
    EXPECT_EQ(option->isChecked(), e == 0);
    EXPECT_EQ(option->parentWidget(), d->findChild<QGroupBox*>("fraCOLOR"));
  }
  const char* buttons[] = {"背景色", "文字色", "ﾎﾞﾀﾝ文字色"};
  for (int b = 0; b < kColorButtonCount; ++b) {
    EXPECT_EQ(ColorButton(*d, b)->text(), buttons[b]);
    EXPECT_TRUE(ColorButton(*d, b)->isEnabled());
  }
  EXPECT_EQ(Button(*d, "cmdCOLOROK(0)")->text(), "OK");
  EXPECT_EQ(Button(*d, "cmdCOLOROK(1)")->text(), "初期値");
}

TEST_F(ColorDialogTest, TheElementDecidesWhichButtonsCanBePressed) {
  auto d = Make();
  // The order matters: 6 switches off both buttons that were enabled at the start, 3 brings back
  // the text button, and 2 at the end brings back the caption button, so enabling is tested as
  // well as disabling.
  struct Case {
    int element;
    bool text, caption;
  } cases[] = {{6, false, false}, {3, true, false}, {4, true, false}, {5, true, false}, {2, true, true}};
  for (const Case& c : cases) {
    ChooseElement(*d, c.element);
    EXPECT_TRUE(ColorButton(*d, 0)->isEnabled()) << c.element;
    EXPECT_EQ(ColorButton(*d, 1)->isEnabled(), c.text) << c.element;
    EXPECT_EQ(ColorButton(*d, 2)->isEnabled(), c.caption) << c.element;
  }
}

TEST_F(ColorDialogTest, AChosenColourShowsAtOnce) {
  auto d = Make();
  ChooseElement(*d, 1);
  prompter_.Queue(platform::ColorValue{platform::Rgb(0, 128, 0)});
  QTest::mouseClick(ColorButton(*d, 2), Qt::LeftButton);
  // Element 1 with button 2 leads to HandleButton, the same pair as in the ColorTargets table.
  EXPECT_EQ(mainwin::ColorOf(window_.colors, ColorSlot::HandleButton), platform::Rgb(0, 128, 0));
  EXPECT_TRUE(d->isVisible());
}

TEST_F(ColorDialogTest, DefaultsThenTheCloseBoxKeepTheStoredColours) {
  testing::WriteBytes(state_.settings.path(), "[Color]\r\nBack=255\r\n");
  // Gives the window a background that is not the default, so that pressing 初期値 has something to
  // change.
  window_.colors = mainwin::ReadMainColors(state_.settings);
  auto d = Make();
  QTest::mouseClick(Button(*d, "cmdCOLOROK(1)"), Qt::LeftButton);
  EXPECT_EQ(window_.colors, mainwin::DefaultMainColors());
  EXPECT_TRUE(d->isVisible());
  // Closing is not a cancel: the defaults already applied stay on the window.
  d->close();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(window_.colors, mainwin::DefaultMainColors());
  EXPECT_EQ(testing::ReadBytes(state_.settings.path()), "[Color]\r\nBack=255\r\n");
}

TEST_F(ColorDialogTest, OkStoresTheColoursAndCloses) {
  auto d = Make();
  ChooseElement(*d, 6);
  prompter_.Queue(platform::ColorValue{platform::Rgb(1, 2, 3)});
  QTest::mouseClick(ColorButton(*d, 0), Qt::LeftButton);
  QTest::mouseClick(Button(*d, "cmdCOLOROK(0)"), Qt::LeftButton);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(state_.settings.Read(ledger::keys::Back), platform::ColorValueText(platform::Rgb(1, 2, 3)));
  // Only the background was changed, yet the ID text colour is stored too, because OK writes the
  // untouched colours along with the changed one.
  EXPECT_EQ(state_.settings.Read(ledger::keys::IDFont), "-2147483640");
}

TEST_F(ColorDialogTest, TopmostWithTopWindowOn) {
  state_.options.TopWindowOn = 1;
  EXPECT_TRUE(Make()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // The second dialog is built anew, so it starts from the changed option.
  state_.options.TopWindowOn = 0;
  EXPECT_FALSE(Make()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace
}  // namespace vorn::lists
