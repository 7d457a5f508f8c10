/*
 * Drives the dialog through its real widgets, found by object name, and compares what it shows and
 * stores with the options and settings held in the fixture's state. Each dialog works on that
 * shared state, so values stored through one are there when the next opens. Results are checked in
 * the settings and in the text built for sending.
 */
#include "mainwin/plus_word_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "mainwin/plus_word.h"
#include "platform/scripted_prompter.h"
#include "support/qt_window_checks.h"
#include "support/test_support.h"

namespace vorn::mainwin {
namespace {

using testing::Sjis;

class PlusWordDialogTest : public ::testing::Test {
 protected:
  // The dialog is shown at once because focus, tab order and mouse clicks need a visible window.
  // It works on the fixture's state and prompter, which outlive the pointer held by the test body.
  std::unique_ptr<PlusWordDialog> Make() {
    auto dialog = std::make_unique<PlusWordDialog>(state_, prompter_);
    dialog->show();
    return dialog;
  }
  static QLineEdit* Word(PlusWordDialog& d) { return d.findChild<QLineEdit*>("txtPLUS"); }
  static QRadioButton* Position(PlusWordDialog& d, int i) {
    return d.findChild<QRadioButton*>(QString("optPLUS(%1)").arg(i));
  }
  static QCheckBox* Blank(PlusWordDialog& d) { return d.findChild<QCheckBox*>("chkPLUS"); }
  static void Click(PlusWordDialog& d, const char* name) {
    QTest::mouseClick(d.findChild<QPushButton*>(name), Qt::LeftButton);
  }
  // Builds the outgoing text from the options in memory, not from the settings, so OK has to
  // update both for a case to pass.
  std::string Sent() const {
    return WithPlusWord("PCA00001", state_.options.PlusWord, state_.options.PlusPosition,
                        state_.options.PlusSpace);
  }

  // Declaration order matters: state_ is constructed from dir_ and clock_, so both must come
  // before it, and they are destroyed after it.
  testing::TempDir dir_;
  text::FixedClock clock_{{}};
  tools::AppState state_{dir_.path(), clock_};
  platform::ScriptedPrompter prompter_;
};

TEST_F(PlusWordDialogTest, OpensWithTheStoredValuesAndTheWordSelected) {
  // The option holds Shift-JIS bytes while the widgets hold Unicode, so this also covers the
  // conversion on opening.
  state_.options.PlusWord = Sjis("送信");
  state_.options.PlusPosition = 1;
  state_.options.PlusSpace = 1;
  auto d = Make();
  EXPECT_EQ(d->windowTitle(), "Vornbook ～「＋送出」文字列設定～");
  EXPECT_EQ(d->findChild<QLabel*>("labPLUS")->text(), "通信ソフトへ送出する際に付加する文字列を設定してください。");
  EXPECT_EQ(Position(*d, 0)->text(), "前に付加");
  EXPECT_EQ(Position(*d, 1)->text(), "後に付加");
  EXPECT_EQ(Blank(*d)->text(), "半角ｽﾍﾟｰｽを入れる");
  EXPECT_EQ(d->findChild<QPushButton*>("cmdPLUS(0)")->text(), "OK");
  EXPECT_EQ(d->findChild<QPushButton*>("cmdPLUS(1)")->text(), "ｷｬﾝｾﾙ");
  EXPECT_EQ(Word(*d)->text(), "送信");
  EXPECT_EQ(Word(*d)->selectedText(), "送信");
  EXPECT_TRUE(Position(*d, 1)->isChecked());
  EXPECT_TRUE(Blank(*d)->isChecked());
}

TEST_F(PlusWordDialogTest, TabFollowsTheLayout) {
  auto d = Make();
  testing::ExpectTabOrder(*d, {"txtPLUS", "optPLUS(0)", "chkPLUS", "cmdPLUS(0)", "cmdPLUS(1)"});
  // Tab stops only at the checked button of a radio group, so the expected stop moves from
  // optPLUS(0) to optPLUS(1) with the stored position. A second dialog is needed to pick up the
  // changed option.
  state_.options.PlusPosition = 1;
  auto after = Make();
  testing::ExpectTabOrder(*after, {"txtPLUS", "optPLUS(1)", "chkPLUS", "cmdPLUS(0)", "cmdPLUS(1)"});
}

TEST_F(PlusWordDialogTest, TheBoxTakesEightBytes) {
  auto d = Make();
  Word(*d)->setFocus();
  QTest::keyClicks(Word(*d), "abcdefghij");
  EXPECT_EQ(Word(*d)->text(), "abcdefgh");
  Word(*d)->clear();
  // Kana have no key code to click, so each is sent as a key press carrying only text. The limit
  // counts Shift-JIS bytes, not characters: four kana at two bytes each fill the eight, and the
  // fifth is dropped.
  for (const QChar c : QString::fromUtf8("あいうえお")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(Word(*d), &press);
  }
  EXPECT_EQ(Word(*d)->text(), "あいうえ");
}

TEST_F(PlusWordDialogTest, OkStoresWhatWillBeSent) {
  struct Case {
    const char* typed;
    int position;
    bool blank;
    const char* stored_word;
    const char* sent;
  } cases[] = {
      {"", 0, true, "", " PCA00001"},         // an empty word still brings its blank
      {"  TO  ", 0, false, "TO", "TOPCA00001"},  // stored trimmed
      {"ab", 1, true, "ab", "PCA00001 ab"},
  };
  // The cases share one state, so each dialog opens with what the previous case stored. That is
  // why word, position and blank are all set explicitly every time. In the last case, position 1
  // with the blank puts a space and then ab after PCA00001.
  for (const Case& c : cases) {
    auto d = Make();
    Word(*d)->setText(c.typed);
    QTest::mouseClick(Position(*d, c.position), Qt::LeftButton);
    Blank(*d)->setChecked(c.blank);
    Click(*d, "cmdPLUS(0)");
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(state_.settings.Read(ledger::keys::PlusWord), c.stored_word) << c.typed;
    EXPECT_EQ(state_.settings.Read(ledger::keys::PlusPosition), c.position);
    EXPECT_EQ(state_.settings.Read(ledger::keys::PlusSp), c.blank ? 1 : 0);
    EXPECT_EQ(Sent(), c.sent) << c.typed;
  }
}

TEST_F(PlusWordDialogTest, CancelLeavesTheSettingsFileUntouched) {
  auto d = Make();
  Word(*d)->setText("xy");
  Blank(*d)->setChecked(true);
  Click(*d, "cmdPLUS(1)");
  EXPECT_FALSE(d->isVisible());
  // The temporary directory starts without a settings file, so its absence shows that neither
  // opening nor cancelling the dialog writes one.
  EXPECT_FALSE(std::filesystem::exists(state_.settings.path()));
  EXPECT_EQ(state_.options.PlusWord, "");
  EXPECT_EQ(state_.options.PlusSpace, 0);
}

TEST_F(PlusWordDialogTest, TopmostWithTopWindowOnAndCentred) {
  // Passes a factory instead of a finished dialog, so a new one can be built after the option
  // changes.
  testing::ExpectTopmostOnlyWhenAskedAndCentred(state_.options.TopWindowOn, [this] { return Make(); });
}

}  // namespace
}  // namespace vorn::mainwin
