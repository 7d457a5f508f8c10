/*
 * Clicks and types through the keyword search dialog on a small ledger and checks when it closes,
 * what it asks and what it leaves in state.list. A test loads records, calls Make, fills the box
 * and queues an answer before pressing OK, because the question about the count is asked inside
 * that press. A confirmed question closes the dialog with the kind, text and hit count of the list
 * set. A cancelled question or a search without hits keeps it open, and leaving it by cancel sets
 * the count to zero.
 */
#include "lists/keyword_search_dialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "data_list_test_support.h"
#include "ledger/record_selection.h"
#include "support/qt_window_checks.h"

namespace vorn::lists {
namespace {

using ledger::Rec;
using platform::Answer;

class KeywordSearchDialogTest : public ::testing::Test, protected ListFixture {
 protected:
  // Off by default here, so the topmost test can switch it on. That has to happen before Make, as
  // the dialog is built from state.
  KeywordSearchDialogTest() { state.options.TopWindowOn = 0; }
  KeywordSearchDialog& Make() {
    // The new dialog is built before the old one is destroyed; pointers that Box or Option gave
    // for the old one are dead afterwards.
    dialog = std::make_unique<KeywordSearchDialog>(state, prompter, platform::NoUiHooks());
    dialog->show();
    return *dialog;
  }
  QLineEdit* Box() { return dialog->findChild<QLineEdit*>("txtKENLIST"); }
  QRadioButton* Option(int k) {
    // k is the index in the object name: 0 ID, 1 handle, 2 memo, 3 date.
    return dialog->findChild<QRadioButton*>(("optKENLI(" + std::to_string(k) + ")").c_str());
  }
  void Click(const char* name) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(name), Qt::LeftButton);
  }

  std::unique_ptr<KeywordSearchDialog> dialog;
};

TEST_F(KeywordSearchDialogTest, OpensWithItsTextsAndTheHandleOption) {
  Make();
  EXPECT_EQ(dialog->windowTitle(), "Vornbook ～リスト検索～");
  EXPECT_EQ(dialog->findChild<QLabel*>("labKENLIST1")->text(), "検索する文字列を入力してください。");
  EXPECT_EQ(dialog->findChild<QGroupBox*>("fraKENLIST")->title(), "対象データ");
  const char* captions[] = {"ID", "ﾊﾝﾄﾞﾙ", "ﾒﾓ(小)", "DATE"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Option(k)->text(), captions[k]);
    EXPECT_EQ(Option(k)->isChecked(), k == 1);
  }
  EXPECT_EQ(dialog->findChild<QPushButton*>("cmdKENLIST(0)")->text(), "OK");
  EXPECT_EQ(dialog->findChild<QPushButton*>("cmdKENLIST(1)")->text(), "ｷｬﾝｾﾙ");
  EXPECT_TRUE(Box()->text().isEmpty());
}

TEST_F(KeywordSearchDialogTest, OkWithHitsClosesForTheList) {
  Load({Rec("PCA00001", "", "", "0", "1996-05-03 09:05:00"), Rec("PCA00002")});
  Make();
  QTest::mouseClick(Option(3), Qt::LeftButton);
  Box()->setText(" 05-03 ");
  prompter.QueueAnswers({Answer::Ok});
  Click("cmdKENLIST(0)");
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(state.list.ListKind, ledger::kListDateHits);
  EXPECT_EQ(state.list.SearchText, "05-03");
  // Both records count, so the date that Rec fills in by default has to contain 05-03 as well.
  EXPECT_EQ(state.list.SearchHitCount, 2);
}

TEST_F(KeywordSearchDialogTest, CancelAtTheQuestionAndErrorsKeepTheDialog) {
  Load({Rec("A", "han")});
  Make();
  Box()->setText("han");
  prompter.QueueAnswers({Answer::Cancel});
  Click("cmdKENLIST(0)");
  EXPECT_TRUE(dialog->isVisible());
  // The count stays in place after the cancelled question; the search without hits below then sets
  // it to 0.
  EXPECT_EQ(state.list.SearchHitCount, 1);
  Box()->setText("nothing");
  Click("cmdKENLIST(0)");
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(prompter.MessageTexts().back(), "「nothing」が含まれているデータは存在しません。");
  EXPECT_EQ(state.list.SearchHitCount, 0);
}

TEST_F(KeywordSearchDialogTest, CancelEscapeAndTheCloseBoxListNothing) {
  Load({Rec("A", "han")});
  for (int way = 0; way < 3; ++way) {
    Make();
    // A leftover count, so that the 0 below shows a reset and not just the start value.
    state.list.SearchHitCount = 5;
    if (way == 0) Click("cmdKENLIST(1)");
    if (way == 1) QTest::keyClick(Box(), Qt::Key_Escape);
    if (way == 2) dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state.list.SearchHitCount, 0);
  }
}

// Enter in the text is OK: it counts, asks, and stays open on Cancel; no line break is typed.
TEST_F(KeywordSearchDialogTest, EnterInTheTextIsOkAndAnOptionGivesTheFocusBack) {
  Load({Rec("PCA00001", "abc")});
  Make();
  testing::Activate(*dialog);
  EXPECT_EQ(QApplication::focusWidget(), Box());
  QTest::keyClicks(Box(), "abc");
  prompter.QueueAnswers({Answer::Cancel});
  QTest::keyClick(Box(), Qt::Key_Return);
  EXPECT_EQ(prompter.MessageTexts(),
            std::vector<std::string>{"「abc」が含まれているデータは 1 件です。\nリストアップしますか？"});
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Box()->text(), "abc");
  QTest::mouseClick(Option(0), Qt::LeftButton);
  EXPECT_TRUE(Option(0)->isChecked());
  // A click on an option must not keep the focus there, so that typing in the text can go on.
  EXPECT_EQ(QApplication::focusWidget(), Box());
}

// Tab goes down the layout: the text, the checked field option, OK, ｷｬﾝｾﾙ; Enter presses the
// button that has the focus.
TEST_F(KeywordSearchDialogTest, TabFollowsTheLayoutAndEnterPressesTheFocusedButton) {
  Load({Rec("PCA00001", "abc")});
  Make();
  testing::ExpectTabOrder(*dialog, {"txtKENLIST", "optKENLI(1)", "cmdKENLIST(0)", "cmdKENLIST(1)"});
  Box()->setText("abc");
  dialog->findChild<QPushButton*>("cmdKENLIST(0)")->setFocus(Qt::TabFocusReason);
  prompter.QueueAnswers({Answer::Ok});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(prompter.MessageTexts().size(), 1u);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);

  Make();
  testing::Activate(*dialog);
  dialog->findChild<QPushButton*>("cmdKENLIST(1)")->setFocus(Qt::TabFocusReason);
  // Enter on ｷｬﾝｾﾙ must cancel and not fall through to OK, for the keypad key too.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(KeywordSearchDialogTest, TopmostWithTopWindowOnAndCentred) {
  state.options.TopWindowOn = 1;
  Make();
  EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(testing::CentredOnScreen(*dialog));
}

}  // namespace
}  // namespace vorn::lists
