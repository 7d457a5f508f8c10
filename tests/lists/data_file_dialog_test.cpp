/*
 * Tests the data file dialog through its widgets, from the option buttons and the file list to the
 * result of OK and Cancel. The second option unlocks the text box and the list, a click in the
 * list fills the text box, and OK passes the name on to be checked, confirmed and loaded. The
 * dialog closes after a successful choice or a cancel, and stays open after a refusal or a No.
 */
#include "lists/data_file_dialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ledger/settings_keys.h"
#include "lists/data_file_choice.h"
#include "platform/scripted_prompter.h"
#include "support/qt_window_checks.h"
#include "support/test_support.h"

namespace vorn::lists {
namespace {

using platform::Answer;
using testing::WriteBytes;

class DataFileDialogTest : public ::testing::Test {
 protected:
  // Puts one record in vorn.dat and leaves Work.DAT empty, so the record count tells which file is
  // loaded: 1 or 0. notes.txt is there to be left out of the list.
  DataFileDialogTest() {
    WriteBytes(dir_ / "vorn.dat", ledger::IdRecord::Make("AAA", "", "", "0", "1996-05-03 09:05:00").ToBytes());
    WriteBytes(dir_ / "Work.DAT", "");
    WriteBytes(dir_ / "notes.txt", "");
  }
  // Opens the ledger here and not in the constructor, so that a test can change the settings or
  // the ledger first. Messages from loading are cleared, which leaves only those of the dialog.
  std::unique_ptr<DataFileDialog> Make() {
    state_.ledger.Open(prompter_, platform::NoUiHooks());
    prompter_.Clear();
    auto dialog = std::make_unique<DataFileDialog>(state_, prompter_, platform::NoUiHooks());
    dialog->show();
    return dialog;
  }
  static QRadioButton* Option(DataFileDialog& d, int i) {
    return d.findChild<QRadioButton*>(QString("optDATAFILE(%1)").arg(i));
  }
  static QLineEdit* Name(DataFileDialog& d) { return d.findChild<QLineEdit*>("txtDATAFILE"); }
  static QListWidget* Files(DataFileDialog& d) { return d.findChild<QListWidget*>("filDATAFILE"); }
  static void Click(DataFileDialog& d, const char* name) {
    QTest::mouseClick(d.findChild<QPushButton*>(name), Qt::LeftButton);
  }
  std::string StoredName() const { return state_.settings.Read(ledger::keys::DataFileName); }

  testing::TempDir dir_;
  text::FixedClock clock_{{}};
  tools::AppState state_{dir_.path(), clock_};
  platform::ScriptedPrompter prompter_;
};

TEST_F(DataFileDialogTest, OpensOnTheDefaultFileWithTheOtherControlsDisabled) {
  auto d = Make();
  EXPECT_EQ(d->windowTitle(), "Vornbook ～ﾃﾞｰﾀﾌｧｲﾙ設定～");
  EXPECT_EQ(Option(*d, 0)->text(), "VORN.DAT を使用する。");
  EXPECT_EQ(Option(*d, 1)->text(), "別ファイルを使用する。");
  EXPECT_TRUE(Option(*d, 0)->isChecked());
  EXPECT_EQ(Name(*d)->text(), "*.dat");
  EXPECT_FALSE(Name(*d)->isEnabled());
  EXPECT_FALSE(Files(*d)->isEnabled());
  EXPECT_EQ(d->findChild<QPushButton*>("cmdDATAFILE(0)")->text(), "OK");
  EXPECT_EQ(d->findChild<QPushButton*>("cmdDATAFILE(1)")->text(), "ｷｬﾝｾﾙ");
  ASSERT_EQ(Files(*d)->count(), 2);
  // The order ignores case: by plain character codes the capital W would come before the small v.
  EXPECT_EQ(Files(*d)->item(0)->text(), "vorn.dat");
  EXPECT_EQ(Files(*d)->item(1)->text(), "Work.DAT");

  QTest::mouseClick(Option(*d, 1), Qt::LeftButton);
  EXPECT_TRUE(Name(*d)->isEnabled());
  EXPECT_TRUE(Files(*d)->isEnabled());
  // Going back to the default option must lock the text box again.
  QTest::mouseClick(Option(*d, 0), Qt::LeftButton);
  EXPECT_FALSE(Name(*d)->isEnabled());
}

TEST_F(DataFileDialogTest, AnotherCurrentFileIsShownInTheTextBox) {
  WriteBytes(state_.settings.path(), "[System]\r\nDataFileName=work.dat\r\n");
  // Replaced before Make(), which then opens work.dat in place of the default file.
  state_.ledger = ledger::Ledger(dir_.path(), "work.dat");
  auto d = Make();
  EXPECT_TRUE(Option(*d, 1)->isChecked());
  EXPECT_EQ(Name(*d)->text(), "work.dat");
  EXPECT_TRUE(Files(*d)->isEnabled());
}

TEST_F(DataFileDialogTest, AClickedFileIsChosenAndLoaded) {
  auto d = Make();
  QTest::mouseClick(Option(*d, 1), Qt::LeftButton);
  QListWidgetItem* work = Files(*d)->item(1);
  // A list receives its mouse clicks on the viewport, and visualItemRect gives the item's place in
  // the viewport's coordinates.
  QTest::mouseClick(Files(*d)->viewport(), Qt::LeftButton, {}, Files(*d)->visualItemRect(work).center());
  EXPECT_EQ(Name(*d)->text(), "Work.DAT");
  prompter_.Queue(Answer::Yes);
  Click(*d, "cmdDATAFILE(0)");
  EXPECT_FALSE(d->isVisible());
  // The text box keeps the spelling on disk, but the question, the ledger and the setting use the
  // lowered name.
  EXPECT_EQ(prompter_.MessageTexts(),
            std::vector<std::string>{messages::ConfirmDataFile("work.dat")});
  EXPECT_EQ(state_.ledger.DataFileName(), "work.dat");
  EXPECT_EQ(state_.ledger.RecordCount(), 0);
  EXPECT_EQ(StoredName(), "work.dat");
  // Where file names are case-sensitive, a new work.dat beside Work.DAT would mean that the
  // existing file had been missed.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "work.dat"));  // the file as it is on disk
}

TEST_F(DataFileDialogTest, ARefusedNameOrANoKeepsTheDialogOpen) {
  auto d = Make();
  QTest::mouseClick(Option(*d, 1), Qt::LeftButton);
  // The default file may be chosen only through its own option, so this name is refused before any
  // question is asked.
  Name(*d)->setText("VORN.DAT");
  Click(*d, "cmdDATAFILE(0)");
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(prompter_.MessageTexts(), std::vector<std::string>{std::string(messages::kDefaultByOption)});

  prompter_.Clear();
  Name(*d)->setText("new.dat");
  Click(*d, "cmdDATAFILE(0)");  // No to the question
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(prompter_.MessageTexts().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "new.dat"));
  // The one record of vorn.dat is still loaded.
  EXPECT_EQ(state_.ledger.RecordCount(), 1);
}

TEST_F(DataFileDialogTest, CancelChangesNothing) {
  auto d = Make();
  QTest::mouseClick(Option(*d, 1), Qt::LeftButton);
  Name(*d)->setText("new.dat");
  Click(*d, "cmdDATAFILE(1)");
  EXPECT_FALSE(d->isVisible());
  // Cancel asks nothing, although a new name has been typed.
  EXPECT_TRUE(prompter_.boxes().empty());
  EXPECT_EQ(state_.ledger.DataFileName(), "vorn.dat");
  EXPECT_EQ(state_.ledger.RecordCount(), 1);
  // Opening the ledger and the dialog does not create a settings file either.
  EXPECT_FALSE(std::filesystem::exists(state_.settings.path()));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "new.dat"));
}

TEST_F(DataFileDialogTest, TopmostWithTopWindowOnAndCentred) {
  // Hands over Make and not a finished dialog, so that dialogs can be built after the option has
  // been set.
  testing::ExpectTopmostOnlyWhenAskedAndCentred(state_.options.TopWindowOn, [this] { return Make(); });
}

}  // namespace
}  // namespace vorn::lists
