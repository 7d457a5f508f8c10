// The windows put together: a log read through the file command into the capture list, a
// line handed to the main window, registered there, and the list following the ledger.
#include "mainwin/qt_application.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QTableView>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ledger/id_record.h"
#include "lists/qt_data_list_model.h"
#include "lists/record_selection.h"
#include "platform/help.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"
#include "text/cp932.h"

namespace vorn::mainwin {
namespace {

using platform::Answer;
using testing::ReadBytes;
using testing::Sjis;
using testing::TempDir;
using testing::WriteBytes;

// A PC-VAN chat listing line: ID, " [", the number in columns 14-16, the handle in 18-29
// and "【漢字】" in 31-38.
std::string ChatLine(const std::string& id, const std::string& number, const std::string& handle) {
  // The width counts CP932 bytes, not characters: "しってる" is 8 bytes and gets 4 blanks, "あたらしい" is
  // 10 and gets 2. A handle over 12 bytes would be cut so that the column after it stays in place.
  std::string h = Sjis(handle);
  h.resize(12, ' ');
  return id + " [" + "   " + number + " " + h + " " + Sjis("【漢字】") + " ";
}

class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() {
    WriteBytes(dir / "vorn.dat",
               ledger::IdRecord::Make("PCV00001", Sjis("しってる"), "", "0", "1996-05-03 09:05:00")
                   .ToBytes());
    // Both files are in place before the application is built, so that Start already finds the
    // known member.
    WriteBytes(dir / "VORN_E.INI", "[System]\r\nTopWindow=0\r\n");
    MainWindowSetup setup;
    setup.font_class = 24;
    setup.dpi = 96;
    app = std::make_unique<Application>(dir.path(),
                                        Platform{prompter, platform::NoUiHooks(), help, clipboard, clock, desktop},
                                        setup);
    EXPECT_TRUE(app->Start());
  }

  // A chat log with a known and a new member, read in merge mode.
  void ReadLog() {
    const std::string log = ChatLine("PCV00001", " 12", "しってる") + "\r\n" +
                            ChatLine("PCV00002", " 13", "あたらしい") + "\r\n";
    WriteBytes(dir / "chat.log", log);
    // The path and the answer are queued before the command runs, because the command asks for
    // both and has finished reading when it returns.
    prompter.Queue(std::string((dir / "chat.log").string()));
    prompter.QueueAnswers({Answer::Yes});  // merge duplicates
    app->main_window().RunCommand(Command::CaptureFile);
  }

  // The application is declared last and so destroyed first, while the prompter and the other
  // objects handed to it still exist.
  TempDir dir;
  platform::ScriptedPrompter prompter;
  platform::RecordingHelp help;
  platform::MemoryClipboard clipboard;
  platform::FixedDesktopWindows desktop{{"log.txt - Quolan"}};
  text::FixedClock clock{{2026, 12, 20, 10, 0, 0}};
  std::unique_ptr<Application> app;
};

TEST_F(ApplicationTest, TheFileCommandFillsTheCaptureList) {
  ReadLog();
  tools::CaptureListWindow& list = app->capture_list_window();
  ASSERT_TRUE(list.isVisible());
  ASSERT_EQ(list.model().Count(), 2);
  // The first 15 bytes are a mark field of 3, the number of 3, a blank and the ID of 8. A known ID
  // has three blanks as its mark; a new one has "■", two bytes in CP932, and one blank.
  EXPECT_EQ(list.model().Line(0).substr(0, 15), "    12 PCV00001");
  EXPECT_EQ(list.model().Line(1).substr(0, 15), Sjis("■  13 PCV00002"));
  EXPECT_EQ(prompter.MessageTexts().back(),
            (dir / "chat.log").string() +
                " の読み込みが終了しました｡\n\n取り込んだデータを一括して登録する場合は、"
                "取込リストウインドウの「データ処理(D)」で行ってください。");
  EXPECT_TRUE(app->main_window().isEnabled());
}

TEST_F(ApplicationTest, ANewIdHandedOverIsRegisteredAndLosesItsMark) {
  ReadLog();
  tools::CaptureListWindow& list = app->capture_list_window();
  // Registering clears the mark of the selected row, so the row handed over is also made the
  // current one.
  list.view().setCurrentIndex(list.model().index(1, 0));
  prompter.QueueAnswers({Answer::Yes});  // 新規ＩＤです。登録しますか？
  list.HandOver(1);
  EXPECT_EQ(prompter.MessageTexts().back(), "新規ＩＤです。\n登録しますか？");
  EXPECT_EQ(app->main_window().IdText(), "PCV00002");
  ASSERT_EQ(app->state().ledger.RecordCount(), 2);
  // One record takes 74 bytes, so the appended one starts at offset 74. Its date comes from the
  // fixed clock.
  EXPECT_EQ(ReadBytes(dir / "vorn.dat").substr(74),
            ledger::IdRecord::Make("PCV00002", Sjis("あたらしい"), "", "0", "2026-12-20 10:00:00")
                .ToBytes());
  // The mark field is back to three blanks, as for a member known from the start.
  EXPECT_EQ(list.model().Line(1).substr(0, 3), "   ");
  EXPECT_EQ(app->state().capture.CallMode, 0);
}

TEST_F(ApplicationTest, AKnownIdHandedOverIsShown) {
  ReadLog();
  app->capture_list_window().HandOver(0);
  EXPECT_EQ(app->main_window().HandleText(), Sjis("しってる"));
  // The date is the one stored in the file, not the clock's: showing a known member from this list
  // does not refresh it.
  EXPECT_EQ(app->main_window().DateLabel(), "1996-05-03 09:05:00");
}

TEST_F(ApplicationTest, ClosingTheMainWindowClosesTheCaptureList) {
  ReadLog();
  app->main_window().close();
  EXPECT_FALSE(app->capture_list_window().isVisible());
  EXPECT_FALSE(app->state().flags.CaptureListOpen);
}

TEST_F(ApplicationTest, TheMemoSearchOpensItsDialog) {
  // The dialog is modal and holds RunCommand until it closes, so the timer is set beforehand and
  // fires inside the dialog's own event loop. Set after the command, it would come too late to
  // press anything.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>()->setText(QStringLiteral("nothing"));
    for (auto* button : dialog->findChildren<QPushButton*>()) {
      if (button->text() == QStringLiteral("OK")) button->click();
    }
  });
  app->main_window().RunCommand(Command::MemoSearch);
  EXPECT_EQ(prompter.MessageTexts().back(), "該当するデータは見あたりません。");
}

// The two settings commands open their dialogs over the application's state and window.
TEST_F(ApplicationTest, TheDataFileAndColourCommandsOpenTheirDialogs) {
  // The timer is set first because the command does not return while its dialog is open.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "frmDATAFILE");
    dialog->findChild<QPushButton*>("cmdDATAFILE(0)")->click();  // the default file
  });
  prompter.Queue(Answer::Yes);
  app->main_window().RunCommand(Command::DataFileChoice);
  EXPECT_EQ(prompter.MessageTexts().back(), "以後、使用するデータファイルは vorn.dat です。\nよろしいですか？");
  // The chosen file is the one already in use, so the ledger still holds its one record.
  EXPECT_EQ(app->state().ledger.RecordCount(), 1);

  // This timer may be set only now that the first dialog has closed; set earlier, it could fire
  // there and find the wrong form.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "frmCOLOR");
    dialog->findChild<QPushButton*>("cmdCOLOROK(1)")->click();  // 初期値
    dialog->close();
  });
  // One colour is changed before the command, so that the defaults found at the end are the work
  // of the dialog's button and not simply the starting state.
  MainColors colors = app->main_window().Colors();
  colors[static_cast<size_t>(ColorSlot::Back)] = 255;
  app->main_window().ApplyColors(colors);
  app->main_window().RunCommand(Command::ColorSettings);
  EXPECT_EQ(app->main_window().Colors(), DefaultMainColors());
}

TEST_F(ApplicationTest, TheListCommandOpensTheListWindowWhichHandsCellsOver) {
  lists::DataListWindow* list = &app->data_list_window();
  EXPECT_FALSE(app->state().flags.ListWindowOpen);
  app->main_window().RunCommand(Command::ListWindow);
  EXPECT_TRUE(list->isVisible());
  EXPECT_TRUE(app->state().flags.ListWindowOpen);

  // Listing asks a question, so its answer is queued before list_all is called.
  prompter.QueueAnswers({Answer::No});
  list->rules().list_all();
  // The cell command works on the current cell, so a cell of the first row is made current first.
  list->grid().setCurrentIndex(list->model().index(0, lists::kHandleColumn));
  list->rules().RunCellCommand(lists::CellCommand::ToMainWindow);
  EXPECT_EQ(app->main_window().HandleText(), Sjis("しってる"));

  app->main_window().RunCommand(Command::ListWindow);  // already open: nothing starts afresh
  EXPECT_EQ(list->model().Rows().size(), 1u);

  // The list window closes with the main window, and its flag must follow, as for the capture
  // list.
  app->main_window().close();
  EXPECT_FALSE(list->isVisible());
  EXPECT_FALSE(app->state().flags.ListWindowOpen);
}

// The plus-word, print and export items of the list window open their dialogs.
TEST_F(ApplicationTest, TheListWindowsMenusOpenTheirDialogs) {
  app->main_window().RunCommand(Command::ListWindow);
  prompter.QueueAnswers({Answer::No});
  app->data_list_window().rules().list_all();
  // Drops the question asked by list_all, so that the check after the loop sees just the messages
  // of the three dialogs.
  prompter.Clear();
  for (const auto& [item, form] : {std::pair{"mnuLISTPLUSSET", "frmPLUS"},
                                   std::pair{"mnuLISTPRINT", "frmPRINT"},
                                   std::pair{"mnuLISTTEXT", "frmTEXT"}}) {
    // Fresh for each item: an action that opened nothing leaves it empty, and the comparison with
    // the form's name fails. The lambda may refer to it because trigger returns after the dialog
    // has closed.
    QString opened;
    QTimer::singleShot(0, [&opened] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      opened = dialog->objectName();
      dialog->close();
    });
    app->data_list_window().findChild<QAction*>(item)->trigger();
    EXPECT_EQ(opened, form);
  }
  EXPECT_TRUE(prompter.MessageTexts().empty());
}

TEST_F(ApplicationTest, TheListWindowOpensAfreshAfterItWasClosed) {
  lists::DataListWindow& list = app->data_list_window();
  app->main_window().RunCommand(Command::ListWindow);
  prompter.QueueAnswers({Answer::Yes});
  list.rules().list_all();
  // The list is filled and the box unchecked so that the window has something to reset. If
  // reopening merely showed the hidden window again, the rows and the unchecked box would still be
  // there.
  list.findChild<QCheckBox*>("chkDATALIST")->setChecked(false);
  list.close();
  EXPECT_FALSE(app->state().flags.ListWindowOpen);
  app->main_window().RunCommand(Command::ListWindow);
  // The list kind lives in the shared state, not in the window, so it has to be reset along with
  // the rows and the box.
  EXPECT_EQ(app->state().list.ListKind, lists::kListNothing);
  EXPECT_TRUE(list.model().Rows().empty());
  EXPECT_TRUE(list.findChild<QCheckBox*>("chkDATALIST")->isChecked());
}

}  // namespace
}  // namespace vorn::mainwin
