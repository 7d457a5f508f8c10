/*
 * Drives the text export dialog through its child widgets, found by object name, and compares the
 * files it writes byte for byte. The fixture points HOME at a temporary folder and loads a ledger
 * of two records; Make then shows a dialog on the shared AppState. Clicks and typed text go in,
 * and the outcome is read from the dialog's result and folder, the prompter's recorded messages
 * and the exported file. Settings live in the same AppState, so a second dialog in one test sees
 * what the first one stored.
 */
#include "tools/text_export_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "../ledger/ledger_test_support.h"
#include "platform/qt_resources.h"
#include "platform/scripted_prompter.h"
#include "support/qt_window_checks.h"

namespace vorn::tools {
namespace {

using testing::ReadBytes;
using testing::Sjis;
using testing::WriteBytes;

class TextExportDialogTest : public ::testing::Test {
 protected:
  // HOME has to be set before a dialog is made, since the dialog takes its first folder from it.
  // The old value is kept for TearDown because the environment belongs to the whole process.
  void SetUp() override {
    old_home_ = qgetenv("HOME");
    std::filesystem::create_directory(home_);
    qputenv("HOME", QByteArray::fromStdString(home_.string()));
    WriteBytes(dir_ / "vorn.dat", ledger::Bytes({ledger::Rec("ABC12345", "たろう", "", "1"),
                                                 ledger::Rec("XYZ", "hanako", "memo", "0")}));
    // A failed ASSERT in SetUp keeps the test body from running, so no test works on an empty
    // ledger.
    ASSERT_EQ(state_.ledger.Open(prompter_, platform::NoUiHooks()), ledger::LoadResult::Loaded);
  }
  void TearDown() override { qputenv("HOME", old_home_); }

  // Shows the dialog instead of calling exec, which would block in its own event loop; the test
  // can then act on the widgets and still read the result after the dialog has closed.
  std::unique_ptr<TextExportDialog> Make() {
    auto dialog = std::make_unique<TextExportDialog>(
        state_, prompter_, [this](int context) { help_.push_back(context); });
    dialog->show();
    return dialog;
  }
  // The names the file list shows once the folder is read.
  static QStringList Files(TextExportDialog& d) {
    QListView* view = testing::Child<QListView>(d, "filTEXT");
    auto* model = static_cast<QFileSystemModel*>(view->model());
    QStringList names;
    // Counts only the rows under the view's root index. QFileSystemModel reads folders in the
    // background, so a call made too early returns fewer names; callers poll with QTRY_COMPARE.
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
      names << model->fileName(model->index(row, 0, view->rootIndex()));
    }
    names.sort();
    return names;
  }
  // Moves the tree's current index without a click; the dialog has to pick up its folder from that
  // change alone.
  void ChooseFolder(TextExportDialog& d, const std::filesystem::path& folder) {
    QTreeView* tree = testing::Child<QTreeView>(d, "dirTEXT");
    auto* model = static_cast<QFileSystemModel*>(tree->model());
    tree->setCurrentIndex(model->index(QString::fromStdString(folder.string())));
  }

  testing::TempDir dir_;
  // Initialised from dir_, which therefore has to be declared first; state_ below needs it too.
  std::filesystem::path home_ = dir_ / "home";
  QByteArray old_home_;
  text::FixedClock clock_{{}};
  AppState state_{dir_.path(), clock_};
  platform::ScriptedPrompter prompter_;
  std::vector<int> help_;
};

TEST_F(TextExportDialogTest, OpensAtTheHomeFolderWithItsTextFiles) {
  WriteBytes(home_ / "old.txt", "");
  WriteBytes(home_ / "SHOUT.TXT", "");
  WriteBytes(home_ / "table.csv", "");
  auto d = Make();
  EXPECT_EQ(d->windowTitle(), "Vornbook ～テキストファイル出力～");
  const std::pair<const char*, const char*> labels[] = {
      {"labTEXT1", "ファイル名"}, {"labTEXT2", "ディレクトリ"}, {"labTEXT3", "ドライブ"}};
  for (const auto& [name, text] : labels) EXPECT_EQ(testing::Child<QLabel>(*d, name)->text(), text);
  const std::pair<const char*, const char*> buttons[] = {
      {"cmdTEXT(0)", "OK"}, {"cmdTEXT(1)", "ｷｬﾝｾﾙ"}, {"cmdTEXT(2)", "ﾍﾙﾌﾟ"}};
  for (const auto& [name, text] : buttons) EXPECT_EQ(testing::Child<QPushButton>(*d, name)->text(), text);
  EXPECT_EQ(testing::Child<QRadioButton>(*d, "optTEXT(0)")->text(), "通常ﾌｧｲﾙ");
  EXPECT_EQ(testing::Child<QRadioButton>(*d, "optTEXT(1)")->text(), "CSV形式");
  EXPECT_EQ(testing::Child<QRadioButton>(*d, "optTEXT(2)")->text(), "表計算ソフト用 (UTF-8)");
  EXPECT_TRUE(testing::Child<QRadioButton>(*d, "optTEXT(0)")->isChecked());
  EXPECT_NE(testing::Child<QGroupBox>(*d, "fraTEXT"), nullptr);
  EXPECT_EQ(testing::Child<QLineEdit>(*d, "txtTEXT")->text(), "*.txt");
  EXPECT_EQ(d->Folder().toStdString(), home_.string());
  // table.csv must have no row at all, and the pattern has to match SHOUT.TXT whatever its case.
  // The sort is case-sensitive, which puts the capitals first.
  QTRY_COMPARE(Files(*d), (QStringList{"SHOUT.TXT", "old.txt"}));

  // The drive list holds the mounted file systems; the one that holds the home is chosen.
  QComboBox* drives = testing::Child<QComboBox>(*d, "driTEXT");
  EXPECT_GE(drives->findText("/"), 0);
  // A mount point is a leading part of the paths below it, so this holds whichever file system the
  // temporary folder lies on.
  EXPECT_TRUE(home_.string().starts_with(drives->currentText().toStdString()));

  testing::ClickButton(*d, "cmdTEXT(2)");
  EXPECT_EQ(help_, std::vector<int>{81000});
  // The page says what the drive list shows.
  platform::InitResources();
  // A path starting with a colon is looked up in the Qt resources, so InitResources has to run
  // first.
  QFile page(":/help/context-81000.html");
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains("マウントされているファイルシステム"));
}

TEST_F(TextExportDialogTest, AClickedFileNamesTheExportAndOkWritesTheChosenForm) {
  WriteBytes(home_ / "list.txt", "earlier");
  auto d = Make();
  QListView* files = testing::Child<QListView>(*d, "filTEXT");
  QTRY_COMPARE(Files(*d), QStringList{"list.txt"});
  // The click goes to a position in the viewport, so the row must be scrolled into view before its
  // rectangle is taken.
  files->scrollTo(files->model()->index(0, 0, files->rootIndex()));
  const QRect item = files->visualRect(files->model()->index(0, 0, files->rootIndex()));
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, item.center());
  EXPECT_EQ(testing::Child<QLineEdit>(*d, "txtTEXT")->text(), "list.txt");

  testing::Child<QRadioButton>(*d, "optTEXT(1)")->setChecked(true);
  testing::ClickButton(*d, "cmdTEXT(0)");
  EXPECT_TRUE(prompter_.boxes().empty());
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // The earlier content is gone without a question asked. Group 1 puts its symbol in the second
  // field; group 0 leaves that field empty, hence the two commas after 0002.
  EXPECT_EQ(ReadBytes(home_ / "list.txt"),
            Sjis("0001,☆,ABC12345,\"たろう\",\"\",\"1996-05-03 09:05:00\"\r\n"
                 "0002,,XYZ,\"hanako\",\"memo\",\"1996-05-03 09:05:00\"\r\n"));
}

TEST_F(TextExportDialogTest, TheThirdChoiceWritesTheTableForSpreadsheets) {
  auto d = Make();
  testing::Child<QLineEdit>(*d, "txtTEXT")->setText("list.csv");
  testing::Child<QRadioButton>(*d, "optTEXT(2)")->setChecked(true);
  testing::ClickButton(*d, "cmdTEXT(0)");
  EXPECT_TRUE(prompter_.boxes().empty());
  // This form starts with the UTF-8 byte order mark and has a header row. Numbers and IDs are
  // written as formulas: the field \"=\"\"0001\"\"\" unquotes to =\"0001\", which a spreadsheet
  // shows as text with its leading zeros.
  EXPECT_EQ(ReadBytes(home_ / "list.csv"),
            "\xEF\xBB\xBF\"number\",\"group\",\"mark\",\"id\",\"handle\",\"memo\",\"date\"\r\n"
            "\"=\"\"0001\"\"\",\"1\",\"☆\",\"=\"\"ABC12345\"\"\",\"たろう\",\"\",\"1996-05-03 09:05:00\"\r\n"
            "\"=\"\"0002\"\"\",\"0\",\"\",\"=\"\"XYZ\"\"\",\"hanako\",\"memo\",\"1996-05-03 09:05:00\"\r\n");
}

TEST_F(TextExportDialogTest, TheChosenFolderAndTheViewDecideWhatIsWrittenWhere) {
  std::filesystem::create_directory(home_ / "out");
  WriteBytes(home_ / "out" / "here.txt", "");
  state_.list.ListKind = 11;  // handle hits
  state_.list.SearchText = "hana";
  auto d = Make();
  ChooseFolder(*d, home_ / "out");
  EXPECT_EQ(d->Folder().toStdString(), (home_ / "out").string());
  QTRY_COMPARE(Files(*d), QStringList{"here.txt"});
  // Blanks around the name are dropped, while a blank inside it is refused, as the next test
  // shows.
  testing::Child<QLineEdit>(*d, "txtTEXT")->setText(" hits.txt ");
  testing::ClickButton(*d, "cmdTEXT(0)");
  // Only hanako matches the search, and the numbering follows the view: the ledger's second record
  // becomes 0001.
  EXPECT_EQ(ReadBytes(home_ / "out" / "hits.txt"),
            "0001  XYZ      hanako               1996-05-03 09:05:00\r\n" + std::string(38, ' ') +
                "memo                      \r\n");
}

TEST_F(TextExportDialogTest, RefusalsKeepTheDialogOpenAndWriteNothing) {
  std::filesystem::create_directory(home_ / "my folder");
  auto d = Make();
  // The name box as it opens holds the pattern, no file name.
  testing::ClickButton(*d, "cmdTEXT(0)");
  testing::Child<QLineEdit>(*d, "txtTEXT")->setText("my list.txt");
  testing::ClickButton(*d, "cmdTEXT(0)");
  ChooseFolder(*d, home_ / "my folder");
  testing::Child<QLineEdit>(*d, "txtTEXT")->setText("list.txt");
  testing::ClickButton(*d, "cmdTEXT(0)");
  // One message for each press of OK: the pattern, the blank in the name, and the blank in the
  // folder although the name itself is good. Only the first kind shows the full path.
  EXPECT_EQ(prompter_.MessageTexts(),
            (std::vector<std::string>{(home_ / "*.txt").string() + "\nファイル名が正しくありません。",
                                      "ファイル名に空白字は使えません。",
                                      "ファイル名に空白字は使えません。"}));
  EXPECT_TRUE(d->isVisible());
  EXPECT_TRUE(std::filesystem::is_empty(home_ / "my folder"));
  EXPECT_FALSE(std::filesystem::exists(home_ / "my list.txt"));

  testing::ClickButton(*d, "cmdTEXT(1)");
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Rejected);
}

// The keyboard alone: the name has the focus with its text selected, a typed full path
// replaces it and Enter writes there; the next dialog opens at that folder.
TEST_F(TextExportDialogTest, ATypedPathAndEnterWriteThereAndTheFolderIsKept) {
  const std::filesystem::path out = dir_ / "x";
  std::filesystem::create_directory(out);
  auto d = Make();
  d->activateWindow();
  // focusWidget returns null while no window of the program is active, so the focus checks have to
  // wait for activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
  QLineEdit* name = testing::Child<QLineEdit>(*d, "txtTEXT");
  EXPECT_EQ(QApplication::focusWidget(), name);
  EXPECT_EQ(name->selectedText(), "*.txt");
  // The first key replaces the selected pattern. The typed path is absolute, so it wins over the
  // home folder the dialog still shows.
  QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString((out / "export.csv").string()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(prompter_.boxes().empty());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // The extension does not choose the form: the plain option is still checked, so a blank follows
  // the number and not a comma.
  EXPECT_TRUE(ReadBytes(out / "export.csv").starts_with("0001 "));
  EXPECT_EQ(state_.settings.Read(ledger::keys::TextFolder), out.string());

  auto again = Make();
  EXPECT_EQ(again->Folder().toStdString(), out.string());
}

TEST_F(TextExportDialogTest, TabFollowsTheLayout) {
  auto d = Make();
  // The radio buttons appear once, by the checked one, because Tab enters an exclusive group there
  // and the arrow keys move within it.
  testing::ExpectTabOrder(*d, {"txtTEXT", "filTEXT", "dirTEXT", "driTEXT", "optTEXT(0)",
                               "cmdTEXT(0)", "cmdTEXT(1)", "cmdTEXT(2)"});
}

TEST_F(TextExportDialogTest, ADriveThatCannotBeReadGoesBackToTheDriveBefore) {
  auto d = Make();
  QComboBox* drives = testing::Child<QComboBox>(*d, "driTEXT");
  const int before = drives->currentIndex();
  // This folder is never created, so it stands for a drive that cannot be read.
  drives->addItem(QString::fromStdString((dir_ / "unmounted").string()));
  drives->setCurrentIndex(drives->count() - 1);
  // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test sends
  // the signal itself once the index is set.
  emit drives->activated(drives->count() - 1);
  EXPECT_EQ(drives->currentIndex(), before);
  EXPECT_EQ(d->Folder().toStdString(), home_.string());

  // A readable one moves the folder tree there.
  std::filesystem::create_directory(dir_ / "mounted");
  drives->addItem(QString::fromStdString((dir_ / "mounted").string()));
  drives->setCurrentIndex(drives->count() - 1);
  emit drives->activated(drives->count() - 1);
  EXPECT_EQ(d->Folder().toStdString(), (dir_ / "mounted").string());
}

}  // namespace
}  // namespace vorn::tools
