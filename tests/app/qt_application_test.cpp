// The windows put together: a log read through the file command into the capture list, a
// line handed to the main window, registered there, and the list following the ledger.
#include "app/qt_application.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTableView>
#include <QTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <future>
#include <gtest/gtest.h>

#include "ledger/id_record.h"
#include "ledger/record_selection.h"
#include "lists/qt_data_list_model.h"
#include "mainwin/field_edit_widget.h"
#include "mainwin/menu_tree.h"
#include "platform/help.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"
#include "text/cp932.h"

namespace vorn::mainwin {
namespace {

using app::Application;
using app::Platform;
using platform::Answer;
using testing::ReadBytes;
using testing::Sjis;
using testing::TempDir;
using testing::WriteBytes;

// A PC-VAN chat listing line: ID, " [", the number in columns 14-16, the handle in 18-29
// and "【漢字】" in 31-38.
std::string ChatLine(const std::string& id, const std::string& number, const std::string& handle) {
  // The handle is converted before it is padded because the columns count cp932 bytes: しってる takes
  // eight of the twelve and gets four blanks. A longer handle is cut at twelve bytes, even inside
  // a character. `id` has to be eight bytes and `number` three, or the columns after them shift.
  std::string h = Sjis(handle);
  h.resize(12, ' ');
  return id + " [" + "   " + number + " " + h + " " + Sjis("【漢字】") + " ";
}

// Each test gets its own folder with one registered ID, PCV00001, and an application started over
// it whose prompts, clipboard, clock and desktop are doubles that the test fills and inspects.
// Answers have to be queued before the command that asks for them, because the command runs to its
// end inside the call.
class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() {
    // The data file and the settings are written before the application is built, so that
    // whichever step reads them finds them.
    WriteBytes(dir / "vorn.dat",
               ledger::IdRecord::Make("PCV00001", Sjis("しってる"), "", "0", "1996-05-03 09:05:00")
                   .ToBytes());
    WriteBytes(dir / "VORN_E.INI", "[System]\r\nTopWindow=0\r\n");
    MainWindowSetup setup;
    setup.font_class = 24;
    setup.dpi = 96;
    app = std::make_unique<Application>(dir.path(),
                                        Platform{prompter, platform::NoUiHooks(), help, clipboard, clock, desktop},
                                        setup);
    // A constructor cannot use the ASSERT macros, so a failed start is only recorded here and the
    // test body still runs.
    EXPECT_TRUE(app->Start());
  }

  // A chat log with a known and a new member, read in merge mode.
  void ReadLog() {
    // Afterwards row 0 of the capture list is the registered PCV00001 and row 1 the unregistered
    // PCV00002; the tests rely on that order.
    const std::string log = ChatLine("PCV00001", " 12", "しってる") + "\r\n" +
                            ChatLine("PCV00002", " 13", "あたらしい") + "\r\n";
    WriteBytes(dir / "chat.log", log);
    // The path and the answer about duplicates both wait in the prompter before the command runs,
    // in the order in which it asks for them.
    prompter.Queue(std::string((dir / "chat.log").string()));
    prompter.QueueAnswers({Answer::Yes});  // merge duplicates
    app->main_window().RunCommand(Command::CaptureFile);
  }

  TempDir dir;
  platform::ScriptedPrompter prompter;
  platform::RecordingHelp help;
  platform::MemoryClipboard clipboard;
  platform::FixedDesktopWindows desktop{{"log.txt - Quolan"}};
  // A registration made during a test carries this time, so whole records can be compared byte for
  // byte.
  text::FixedClock clock{{2026, 12, 20, 10, 0, 0}};
  // Declared last and so destroyed first, while the folder and the doubles handed to the
  // application still exist.
  std::unique_ptr<Application> app;
};

TEST_F(ApplicationTest, EveryCommandOfTheMenusIsWired) {
  int commands = 0;
  // Entries without a command are skipped and not counted. The size menu is walked separately
  // because its entries come from a function of their own.
  auto check = [&](const MenuEntry& entry) {
    if (!entry.command) return;
    ++commands;
    EXPECT_TRUE(app->main_window().Runs(*entry.command)) << entry.name << "(" << entry.index << ")";
  };
  for (const auto& menu : MainMenus()) {
    for (const auto& entry : menu.entries) check(entry);
  }
  for (const auto& entry : SizeMenuEntries()) check(entry);
  EXPECT_EQ(commands, 38);  // every command has its menu item (the buttons share theirs)
}

TEST_F(ApplicationTest, TheFileCommandFillsTheCaptureList) {
  ReadLog();
  tools::CaptureListWindow& list = app->capture_list_window();
  ASSERT_TRUE(list.isVisible());
  ASSERT_EQ(list.model().Count(), 2);
  // The first fifteen bytes of a row are three for the mark, three for the number, a blank and the
  // eight of the ID. A known ID has a blank mark; the ■ of a new one takes two bytes and is
  // followed by a blank.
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
  // The row is made current as well as being named in the call, as it would be when a user picks
  // it in the view.
  list.view().setCurrentIndex(list.model().index(1, 0));
  prompter.QueueAnswers({Answer::Yes});  // 新規ＩＤです。登録しますか？
  list.HandOver(1);
  EXPECT_EQ(prompter.MessageTexts().back(), "新規ＩＤです。\n登録しますか？");
  EXPECT_EQ(app->main_window().IdText(), "PCV00002");
  ASSERT_EQ(app->state().ledger.RecordCount(), 2);
  // A record takes 74 bytes, so the new one starts at offset 74, right behind that of PCV00001.
  // Comparing everything from there to the end of the file also shows that nothing follows it.
  EXPECT_EQ(ReadBytes(dir / "vorn.dat").substr(74),
            ledger::IdRecord::Make("PCV00002", Sjis("あたらしい"), "", "0", "2026-12-20 10:00:00")
                .ToBytes());
  // Registering the ID has to refresh the row already listed: its ■ turns into three blanks
  // without the log being read again.
  EXPECT_EQ(list.model().Line(1).substr(0, 3), "   ");
  EXPECT_EQ(app->state().capture.CallMode, 0);
}

// Only a hand-over or a command looks an ID up: typing it, whatever mode the parser was left
// in, runs the field's checks alone.
TEST_F(ApplicationTest, TypingAKnownIdDoesNotLookItUp) {
  FieldEdit& field = *app->main_window().IdField();
  // Every round empties the field and types the ID key by key, so the field's change handling runs
  // for each partial ID as well as for the full one, which is registered. The handle must stay
  // empty and the mode word must keep the value set here.
  for (int mode : {0, 4, 10, 18, 20, 21, 70, 71}) {
    app->state().capture.CallMode = static_cast<std::int16_t>(mode);
    field.clear();
    QTest::keyClicks(&field, QStringLiteral("PCV00001"));
    EXPECT_EQ(app->main_window().HandleText(), "") << mode;
    EXPECT_EQ(app->state().capture.CallMode, mode);
  }
  EXPECT_TRUE(prompter.boxes().empty());
  // The mode word is still 71 from the last round. The command finds the record all the same,
  // which shows that the ID was there to be found while the typing left it alone.
  app->main_window().RunCommand(Command::Search);
  EXPECT_EQ(app->main_window().HandleText(), Sjis("しってる"));
}

TEST_F(ApplicationTest, AKnownIdHandedOverIsShown) {
  ReadLog();
  // Row 0 is the registered ID. The handle could also have come from the log line, but the date
  // shows that the record was read: the log line carries none.
  app->capture_list_window().HandOver(0);
  EXPECT_EQ(app->main_window().HandleText(), Sjis("しってる"));
  EXPECT_EQ(app->main_window().DateLabel(), "1996-05-03 09:05:00");
}

TEST_F(ApplicationTest, ClosingTheMainWindowClosesTheCaptureList) {
  ReadLog();
  app->main_window().close();
  EXPECT_FALSE(app->capture_list_window().isVisible());
  EXPECT_FALSE(app->state().flags.CaptureListOpen);
}

TEST_F(ApplicationTest, TheMemoSearchOpensItsDialog) {
  // The command does not return until its dialog is closed, so the code that works the dialog is
  // queued first and runs in the dialog's own event loop. An ASSERT in the lambda leaves only the
  // lambda, not the test.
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

// Runs vornbook-cli while this thread serves the program's events, as another process
// would meet the running program.
testing::RunResult CliWhileServing(const std::vector<std::string>& args) {
  // The CLI runs on a second thread and this one keeps handling events between waits of 5 ms.
  // Simply waiting for the result would leave the CLI's requests to the application unanswered,
  // and both sides would stand still. Capturing `args` by reference is sound because the result is
  // collected before the function returns.
  auto done = std::async(std::launch::async, [&args] { return testing::RunCli(args); });
  while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    QCoreApplication::processEvents();
  }
  return done.get();
}

TEST_F(ApplicationTest, TheLinkOpensTheOnlineListOnceWhileATerminalRuns) {
  MainWindow& w = app->main_window();
  // The caption of the program's own window contains the terminal's name too, but it must not
  // count as a running terminal.
  desktop.SetCaptions({"Vornbook for Quolan"});
  w.RunCommand(Command::TerminalLink);
  EXPECT_EQ(prompter.MessageTexts().back(), "Quolan が起動していません。\nQuolan を起動するか、または vornbook-cli session で端末を起動してください。");
  EXPECT_FALSE(app->state().flags.OnlineListOpen);

  desktop.SetCaptions({"Vornbook for Quolan", "session.log - Quolan"});
  w.RunCommand(Command::TerminalLink);
  EXPECT_TRUE(app->online_list_window().isVisible());
  EXPECT_TRUE(app->state().flags.OnlineListOpen);
  // While the online list is open, both ways to the command, the menu item and the button, are
  // disabled, so it cannot be opened a second time. Closing the list has to enable both again.
  EXPECT_FALSE(w.Action(Command::TerminalLink)->isEnabled());
  EXPECT_FALSE(w.ControlWidget(Control::Link)->isEnabled());

  app->online_list_window().close();
  EXPECT_TRUE(w.Action(Command::TerminalLink)->isEnabled());
  EXPECT_TRUE(w.ControlWidget(Control::Link)->isEnabled());
}

TEST_F(ApplicationTest, SendIdTypesTheIdIntoTheTerminal) {
  desktop.SetCaptions({"Vornbook for Quolan", "session.log - Quolan"});
  app->main_window().SetIdText("PCV00001");
  app->main_window().RunCommand(Command::SendId);
  EXPECT_EQ(desktop.activated, std::vector<std::string>{"session.log - Quolan"});
  // The ID goes out as one piece per character, with the Enter key joined to the last one:
  // PCV00001 gives eight pieces, not nine.
  ASSERT_EQ(desktop.typed.size(), 8u);
  EXPECT_EQ(desktop.typed.back(), "1{ENTER}");
}

TEST_F(ApplicationTest, FedLinesFillTheOnlineListAndAutoSaveRegistersNewIds) {
  desktop.SetCaptions({"Quolan"});
  app->state().options.AutoSave = 1;
  app->main_window().RunCommand(Command::TerminalLink);
  // The three lines end in CR LF, LF and CR in turn, and each ending has to deliver its line.
  // PCV00001 is already registered, so only the other two are added to the ledger.
  const std::string log = ChatLine("PCV00001", " 12", "しってる") + "\r\n" +
                          ChatLine("PCV00002", " 13", "あたらしい") + "\n" +
                          ChatLine("PCV00003", " 14", "さんばん") + "\r";
  WriteBytes(dir / "session.log", log);
  const auto fed = CliWhileServing({"--dir", dir.path().string(), "feed", (dir / "session.log").string()});
  EXPECT_EQ(fed.exit_code, 0) << fed.err;
  EXPECT_EQ(fed.err, "");
  const tools::CaptureListModel& list = app->online_list_window().model();
  ASSERT_EQ(list.Count(), 3);
  // ▼ marks an ID that was registered automatically, where a new ID left unregistered would show
  // ■.
  EXPECT_EQ(list.Line(1).substr(0, 15), Sjis("▼  13 PCV00002"));
  ASSERT_EQ(app->state().ledger.RecordCount(), 3);
  // With 74 bytes to a record, the second starts at 74 and the third at 148, in the order of the
  // lines.
  EXPECT_EQ(ReadBytes(dir / "vorn.dat").substr(74, 8), "PCV00002");
  EXPECT_EQ(ReadBytes(dir / "vorn.dat").substr(148, 8), "PCV00003");

  // Closed, the list takes no more lines; the delivered line is still there to read.
  app->online_list_window().close();
  WriteBytes(dir / "more.log", ChatLine("PCV00004", " 15", "よんばん") + "\n");
  EXPECT_EQ(CliWhileServing({"--dir", dir.path().string(), "feed", (dir / "more.log").string()})
                .exit_code,
            0);
  EXPECT_EQ(app->state().ledger.RecordCount(), 3);
  // The line sent to the closed list can still be requested from the main window's item. The
  // command adds the line feed to its output.
  const auto got = CliWhileServing({"--dir", dir.path().string(), "link", "get", "frmMAIN", "txtDDE"});
  EXPECT_EQ(got.out, ChatLine("PCV00004", " 15", "よんばん") + "\n");
}

// Serves events until `done` holds or `ms` have passed.
bool ServeUntil(const std::function<bool()>& done, int ms = 5000) {
  // Events are handled in slices of at most 10 ms, so the condition is tested often. It is tested
  // once more after the loop, so a change made by the last slice still counts. With a condition
  // that never holds, the function is a plain wait that keeps the program responsive.
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return done();
}

// Written at the end, as a terminal writes its log: the file never looks truncated.
void AppendBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // bytes are in the file when the function returns.
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

TEST_F(ApplicationTest, FollowingAGrowingLogFillsTheListLive) {
  desktop.SetCaptions({"Quolan"});
  app->main_window().RunCommand(Command::TerminalLink);
  const std::filesystem::path log = dir / "live.log";
  WriteBytes(log, ChatLine("PCV00011", " 11", "いち") + "\r\n");
  QProcess feed;
  feed.start(QStringLiteral(VORN_CLI_PATH),
             {"--dir", QString::fromStdString(dir.path().string()), "feed", "--follow",
              QString::fromStdString(log.string())});
  const tools::CaptureListModel& list = app->online_list_window().model();
  EXPECT_TRUE(ServeUntil([&] { return list.Count() == 1; }));

  // A line is delivered once its end has been written.
  AppendBytes(log, ChatLine("PCV00012", " 12", "に"));
  // The result is ignored on purpose: this only gives the follower 700 ms in which it could
  // wrongly deliver the unfinished line.
  ServeUntil([] { return false; }, 700);  // several rounds of the follower
  EXPECT_EQ(list.Count(), 1);
  AppendBytes(log, "\r\n");
  EXPECT_TRUE(ServeUntil([&] { return list.Count() == 2; }));

  // A rotated log is read from the start of the new file.
  std::filesystem::rename(log, dir / "live.log.1");
  WriteBytes(log, ChatLine("PCV00013", " 13", "さん") + "\n");
  EXPECT_TRUE(ServeUntil([&] { return list.Count() == 3; }));
  // The ID starts at offset 7, after three bytes of mark, three of number and a blank.
  EXPECT_EQ(list.Line(2).substr(7, 8), "PCV00013");
  EXPECT_EQ(feed.state(), QProcess::Running);
  // Following has no end of its own, so the process is killed, and waited for so that it is gone
  // before its QProcess and the folder are destroyed. The checks above are EXPECTs, which lets the
  // test reach this point after a failure.
  feed.kill();
  feed.waitForFinished();
}

TEST_F(ApplicationTest, TheMainWindowsFieldsCanBeRequested) {
  app->main_window().SetIdText("PCV00001");
  app->main_window().SetHandleText(Sjis("しってる"));
  const auto id = CliWhileServing({"--dir", dir.path().string(), "link", "get", "frmMAIN", "txtID"});
  EXPECT_EQ(id.exit_code, 0) << id.err;
  EXPECT_EQ(id.out, "PCV00001\n");
  // The form's name is given in capitals here and still has to be found. The handle comes back in
  // cp932, as the window holds it.
  const auto handle = CliWhileServing({"--dir", dir.path().string(), "link", "get", "FRMMAIN", "txtHAN"});
  EXPECT_EQ(handle.out, Sjis("しってる") + "\n");
  app->state().list.DataListText = "PCV00009";  // the list window's last copy
  EXPECT_EQ(CliWhileServing({"--dir", dir.path().string(), "link", "get", "frmDATALIST", "txtDATALIST"})
                .out,
            "PCV00009\n");
  const auto unknown = CliWhileServing({"--dir", dir.path().string(), "link", "get", "frmMAIN", "txtNONE"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(unknown.err, "vornbook-cli: frmMAIN!txtNONE: unknown item\n");
}

// The two settings commands open their dialogs over the application's state and window.
TEST_F(ApplicationTest, TheDataFileAndColourCommandsOpenTheirDialogs) {
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "frmDATAFILE");
    dialog->findChild<QPushButton*>("cmdDATAFILE(0)")->click();  // the default file
  });
  prompter.Queue(Answer::Yes);
  app->main_window().RunCommand(Command::DataFileChoice);
  EXPECT_EQ(prompter.MessageTexts().back(), "以後、使用するデータファイルは vorn.dat です。\nよろしいですか？");
  // Choosing the default file leads back to the same vorn.dat, so its single record is still
  // there.
  EXPECT_EQ(app->state().ledger.RecordCount(), 1);

  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "frmCOLOR");
    dialog->findChild<QPushButton*>("cmdCOLOROK(1)")->click();  // 初期値
    dialog->close();
  });
  // One colour is changed first, so that the dialog's button has something to undo. The settings
  // have to reach the main window and not just the dialog.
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

  prompter.QueueAnswers({Answer::No});
  list->rules().list_all();
  // Listing comes first, because the cell command works on the current cell and there is none
  // until the row exists. The cell is in the handle column, and it is the handle that arrives in
  // the main window.
  list->grid().setCurrentIndex(list->model().index(0, lists::kHandleColumn));
  list->rules().RunCellCommand(lists::CellCommand::ToMainWindow);
  EXPECT_EQ(app->main_window().HandleText(), Sjis("しってる"));

  app->main_window().RunCommand(Command::ListWindow);  // already open: nothing starts afresh
  EXPECT_EQ(list->model().Rows().size(), 1u);

  app->main_window().close();
  EXPECT_FALSE(list->isVisible());
  EXPECT_FALSE(app->state().flags.ListWindowOpen);
}

// Another process registers while the list shows the ledger: when the program looks again
// (idle after the change, or activated) the list shows the merged ledger.
TEST_F(ApplicationTest, TheListFollowsWhatAnotherProcessWrote) {
  app->main_window().RunCommand(Command::ListWindow);
  prompter.QueueAnswers({Answer::No});  // in registration order
  app->data_list_window().rules().list_all();
  ASSERT_EQ(app->data_list_window().model().rowCount(), 1);
  prompter.Clear();
  {
    // A second ledger object over the same folder plays the other process. It has a prompter of
    // its own, so its boxes cannot be mistaken for the program's, and it is destroyed at the end
    // of the block, before the program looks at the file.
    platform::ScriptedPrompter other_prompter;
    ledger::Ledger other(dir.path(), "vorn.dat");
    other.Open(other_prompter, platform::NoUiHooks());
    ASSERT_TRUE(other.AppendRecord(ledger::IdRecord::Make("CLI00001", "c", "", "0", "1996-05-03 09:05:00")));
  }
  // The check is called directly, so the test depends neither on a timer nor on window activation.
  ASSERT_EQ(app->state().ledger.FollowFile(), ledger::FollowResult::Reloaded);
  EXPECT_EQ(app->data_list_window().model().rowCount(), 2);
  EXPECT_TRUE(prompter.boxes().empty());  // listed afresh without asking again
  EXPECT_EQ(app->state().ledger.Record(2).TrimmedId(), "CLI00001");
}

// The plus-word, print and export items of the list window open their dialogs.
TEST_F(ApplicationTest, TheListWindowsMenusOpenTheirDialogs) {
  app->main_window().RunCommand(Command::ListWindow);
  prompter.QueueAnswers({Answer::No});
  app->data_list_window().rules().list_all();
  prompter.Clear();
  for (const auto& [item, form] : {std::pair{"mnuLISTPLUSSET", "frmPLUS"},
                                   std::pair{"mnuLISTPRINT", "frmPRINT"},
                                   std::pair{"mnuLISTTEXT", "frmTEXT"}}) {
    QString opened;
    // `opened` may be captured by reference because the trigger below returns only after the
    // dialog has closed. If no dialog appears the string stays empty and the comparison fails, so
    // each item is checked by itself.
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
  // The box is cleared and the list filled, so the second opening has two changes to reset. It is
  // the same window object throughout, which is why its state has to be reset explicitly.
  list.findChild<QCheckBox*>("chkDATALIST")->setChecked(false);
  list.close();
  EXPECT_FALSE(app->state().flags.ListWindowOpen);
  app->main_window().RunCommand(Command::ListWindow);
  EXPECT_EQ(app->state().list.ListKind, ledger::kListNothing);
  EXPECT_TRUE(list.model().Rows().empty());
  EXPECT_TRUE(list.findChild<QCheckBox*>("chkDATALIST")->isChecked());
}

}  // namespace
}  // namespace vorn::mainwin
