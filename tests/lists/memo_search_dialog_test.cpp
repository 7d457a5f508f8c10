/*
 * Drives the memo search dialog through its own widgets, found by object name, and checks what it
 * leaves behind. A click or key press goes to the dialog, which either writes
 * state_.MemoSearchText and closes, or shows a message through the scripted prompter and stays
 * open. The search text in the shared state is the dialog's real result: a trimmed cp932 text
 * after OK, an empty one after cancelling. Each test gets a fresh state, so a test that needs an
 * earlier search text sets it first.
 */
#include "lists/memo_search_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ledger/detail_text.h"
#include "platform/scripted_prompter.h"
#include "support/qt_window_checks.h"
#include "support/test_support.h"

namespace vorn::lists {
namespace {

using testing::Sjis;

class MemoSearchDialogTest : public ::testing::Test {
 protected:
  std::unique_ptr<MemoSearchDialog> Make() {
    auto dialog = std::make_unique<MemoSearchDialog>(state_, prompter_);
    dialog->show();
    return dialog;
  }
  // findChild gives null for an unknown object name, and the tests use the result directly, so a
  // renamed widget crashes them instead of failing an expectation.
  static QLineEdit* Box(MemoSearchDialog& d) { return d.findChild<QLineEdit*>("txtMEMOKEN"); }
  static void Click(MemoSearchDialog& d, const char* name) {
    QTest::mouseClick(d.findChild<QPushButton*>(name), Qt::LeftButton);
  }

  testing::TempDir dir_;
  text::FixedClock clock_{{}};
  // Members are initialised in declaration order, so the directory and the clock must stand above
  // the state that is built from them.
  tools::AppState state_{dir_.path(), clock_};
  platform::ScriptedPrompter prompter_;
};

TEST_F(MemoSearchDialogTest, ShowsItsTexts) {
  auto d = Make();
  EXPECT_EQ(d->windowTitle(), "Vornbook ～メモ欄検索～");
  EXPECT_EQ(d->findChild<QLabel*>("labMEMOKEN")->text(), "検索したい文字列を入力してください。");
  EXPECT_EQ(d->findChild<QPushButton*>("cmdMEMOKEN(0)")->text(), "OK");
  EXPECT_EQ(d->findChild<QPushButton*>("cmdMEMOKEN(1)")->text(), "ｷｬﾝｾﾙ");
}

TEST_F(MemoSearchDialogTest, OkLeavesTheTrimmedTextInCp932) {
  auto d = Make();
  // The text starts with a half-width and then a full-width blank and ends with a half-width one.
  // Trimming takes the half-width blanks at both ends and stops at the full-width one; the blank
  // inside the name stays too.
  Box(*d)->setText(" 　鈴木 さん ");
  Click(*d, "cmdMEMOKEN(0)");
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(state_.MemoSearchText, Sjis("　鈴木 さん"));  // the full-width blank stays
  EXPECT_TRUE(prompter_.boxes().empty());
}

TEST_F(MemoSearchDialogTest, AnEmptyTextIsRefusedAndTheDialogStays) {
  state_.MemoSearchText = "before";
  auto d = Make();
  // A text of half-width blanks is empty once trimmed, so it meets the same refusal as no text at
  // all.
  for (const char* typed : {"", "   "}) {
    // Without this the message of the first round would still be recorded in the second, and both
    // the list and boxes()[0] would speak of the wrong click.
    prompter_.Clear();
    Box(*d)->setText(typed);
    Click(*d, "cmdMEMOKEN(0)");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(prompter_.MessageTexts(), (std::vector<std::string>{"検索文字列が入力されていません。"}));
    EXPECT_EQ(prompter_.boxes()[0].icon, platform::Icon::Warning);
  }
  EXPECT_EQ(state_.MemoSearchText, "before");
}

TEST_F(MemoSearchDialogTest, CancelAndEscapeLeaveNoSearch) {
  state_.MemoSearchText = "before";
  auto d = Make();
  Box(*d)->setText("abc");
  Click(*d, "cmdMEMOKEN(1)");
  EXPECT_FALSE(d->isVisible());
  // Cancelling does not bring back "before": an empty text is how the caller learns that there is
  // no search.
  EXPECT_EQ(state_.MemoSearchText, "");

  state_.MemoSearchText = "before";
  auto again = Make();
  QTest::keyClick(Box(*again), Qt::Key_Escape);
  EXPECT_FALSE(again->isVisible());
  EXPECT_EQ(state_.MemoSearchText, "");
}

// Enter, of the main keys or the keypad, in the text is OK; on a focused button it presses
// that button; Tab goes text, OK, ｷｬﾝｾﾙ.
TEST_F(MemoSearchDialogTest, EnterInTheTextIsOkAndOnAButtonPressesIt) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto d = Make();
    testing::Activate(*d);
    EXPECT_EQ(QApplication::focusWidget(), Box(*d));
    QTest::keyClicks(Box(*d), "abc");
    // A real keypad Enter arrives with the keypad modifier, so the test sends it that way.
    QTest::keyClick(Box(*d), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(Box(*d)->text(), "abc");
    EXPECT_EQ(state_.MemoSearchText, "abc");
  }
  // The loop left "abc" in the state, so the empty text expected below can only come from the
  // cancel.
  auto d = Make();
  testing::ExpectTabOrder(*d, {"txtMEMOKEN", "cmdMEMOKEN(0)", "cmdMEMOKEN(1)"});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // on ｷｬﾝｾﾙ
  EXPECT_EQ(d->result(), QDialog::Rejected);
  EXPECT_EQ(state_.MemoSearchText, "");
  EXPECT_TRUE(prompter_.boxes().empty());
}

TEST_F(MemoSearchDialogTest, ATextWithoutCp932FormIsRefused) {
  auto d = Make();
  // The message names just the character that cannot be converted, the four bytes after the "a",
  // not the whole text.
  Box(*d)->setText(QString::fromUtf8("a\xF0\x9F\x98\x80"));
  Click(*d, "cmdMEMOKEN(0)");
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(prompter_.MessageTexts(), (std::vector<std::string>{ledger::messages::NoCp932Form("\xF0\x9F\x98\x80")}));
}

TEST_F(MemoSearchDialogTest, TopmostWithTopWindowOnAndCentred) {
  testing::ExpectTopmostOnlyWhenAskedAndCentred(state_.options.TopWindowOn, [this] { return Make(); });
}

}  // namespace
}  // namespace vorn::lists
