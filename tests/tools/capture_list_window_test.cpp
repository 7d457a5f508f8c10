/*
 * Exercises the capture list window against a ledger in a temporary directory, with scripted
 * answers standing in for the user and host callbacks that append text to one call log. Tests
 * mostly put lines in through the model, act through menu actions, mouse events or the window's
 * own methods, and then check the model, the labels, the ledger or that log. An answer has to be
 * queued before the step that asks for it. Lines listed and lines shown are checked separately,
 * because a disabled window lets the two counts differ for a while.
 */
#include "tools/capture_list_window.h"

#include <QAction>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/menu_caption.h"

#include "bulk_registration_fixture.h"
#include "platform/scripted_prompter.h"
#include "tools/qt_companion_windows.h"
#include "tools/qt_window_placement.h"

namespace vorn::tools {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testing::Sjis;

// Members are destroyed in reverse order of declaration, so the window, declared last, goes before
// the state, prompter and host it was built with.
class CaptureListWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file must be in place before Open, which has to report Loaded. It holds one record, so
    // the first line a test registers becomes record 2.
    testing::WriteBytes(dir / "vorn.dat", Bytes({Rec("KNOWN001", "stored")}));
    ASSERT_EQ(state.ledger.Open(prompter, platform::NoUiHooks()), ledger::LoadResult::Loaded);
    state.options.TopWindowOn = 0;
    // The callbacks are filled in before the window is constructed, so it makes no difference to
    // the tests whether it keeps the host by reference or by copy.
    host.lines.hand_over = [this](const std::string& id, const std::string& h) {
      calls.push_back("hand over " + id + " " + h);
    };
    host.lines.set_main_handle = [this](const std::string& h) { calls.push_back("handle " + h); };
    // Reads the member at call time, so a test can change the permission after the window has been
    // built.
    host.lines.handle_copy_allowed = [this] { return copy_allowed; };
    host.show_help = [this](int c) { calls.push_back("help " + std::to_string(c)); };
    window = std::make_unique<CaptureListWindow>(state, prompter, platform::NoUiHooks(), host);
    companions.Register(Companion::CaptureList, *window);
  }

  // Goes straight to the model without a file read, so whether the lines show at once depends on
  // the window being enabled.
  void Fill(const std::vector<std::string>& lines) {
    for (const auto& l : lines) window->model().Append(l);
  }
  QString CountText() { return window->findChild<QLabel*>("pnlCOCNT")->text(); }
  QAction* Action(const char* name) { return window->findChild<QAction*>(name); }
  // The Select flag adds to what is already selected, and select() leaves the current index alone.
  // Tests that need a current line call setCurrentIndex on the view instead.
  void Select(std::initializer_list<int> rows) {
    auto* sel = window->view().selectionModel();
    for (int r : rows) sel->select(window->model().index(r), QItemSelectionModel::Select);
  }

  testing::TempDir dir;
  text::FixedClock clock{{2026, 12, 20, 4, 5, 6}};
  AppState state{dir.path(), clock};
  platform::ScriptedPrompter prompter;
  CaptureListHost host;
  bool copy_allowed = true;
  std::vector<std::string> calls;
  QWidget main_window;
  CompanionWindows companions{main_window, state.flags};
  std::unique_ptr<CaptureListWindow> window;
};

// A stored caption as the menu shows it: the Latin access key only.
QString Shown(const char* caption) {
  return QString::fromStdString(platform::QtMenuCaption(caption));
}

TEST_F(CaptureListWindowTest, CarriesItsCaptionsAndMenus) {
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Vornbook ～取込リスト～"));
  const std::vector<std::pair<const char*, const char*>> items = {
      {"mnuLSAVE(0)", "全データ(&S&ﾄ)"},  {"mnuLSAVE(1)", "未登録データ(&M&ﾓ)"},
      {"mnuLSAVE(2)", "選択データ(&C&ｿ)"}, {"mnuSAVESET", "設定(&E&ｲ)..."},
      {"mnuCHG", "削除(&R&ｽ)"},            {"mnuLISTCLA", "クリア(&C&ｿ)"},
      {"mnuCONECTHELP", "ヘルプ(&H&ｸ)"},
  };
  for (const auto& [name, caption] : items) {
    // Stops the test on a missing action, since the next line dereferences the pointer.
    ASSERT_NE(Action(name), nullptr) << name;
    EXPECT_EQ(Action(name)->text(), Shown(caption)) << name;
  }
  EXPECT_FALSE(Action("mnuLISTCLA")->isEnabled());
  EXPECT_EQ(window->findChild<QMenu*>("mnuDATA")->title(), Shown("データ処理(&D&ｼ)"));
  EXPECT_EQ(window->findChild<QMenu*>("mnuCLISTREG")->title(), Shown("登録(&S&ﾄ)"));
  EXPECT_EQ(window->findChild<QMenu*>("mnuHELP")->title(), Shown("ヘルプ(&H&ｸ)"));
  Action("mnuCONECTHELP")->trigger();
  EXPECT_EQ(calls, std::vector<std::string>{"help 36000"});
}

TEST_F(CaptureListWindowTest, ColumnsLineUpWhateverTheWidthOfTheCharacters) {
  // Each line shown, and its text before byte column 8 (cp932 columns).
  const std::pair<const char*, const char*> lines[] = {
      {"1234567890", "1234567"},
      {"■ ABCDEFGH", "■ ABCD"},
      {"ｱｲｳｴｵｶｷｸｹ", "ｱｲｳｴｵｶｷ"},
      {"A９６／１２／２０", "A９６／"},
  };
  const QFont font = window->view().font();
  // QFontInfo reports the font really in use, so a silent substitution for a missing font fails
  // here and not in the width checks.
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAGothic"));
  const QFontMetricsF metrics(font);
  // A glyph missing from the font would be drawn from a fallback font, whose width need not fit
  // the columns.
  EXPECT_TRUE(metrics.inFont(QChar(u'■')));
  for (const auto& [line, before] : lines) Fill({Sjis(line)});
  // Each prefix takes seven cp932 bytes: "■ ABCD" is 2+1+4, "A９６／" is 1+2+2+2, and the digits and
  // half-width kana are one byte each. The advances agree only if a two-byte character is exactly
  // twice as wide as a one-byte one.
  const double column_eight = metrics.horizontalAdvance(QString::fromUtf8(lines[0].second));
  for (int row = 0; row < window->model().rowCount(); ++row) {
    const QString shown = window->model().index(row).data().toString();
    const QString before = QString::fromUtf8(lines[row].second);
    ASSERT_TRUE(shown.startsWith(before)) << row;
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(before), column_eight) << lines[row].first;
  }
}

TEST_F(CaptureListWindowTest, ShowsLinesCountAndSource) {
  window->Open(false);
  window->SetSourceCaption("(IDPICKﾌｧｲﾙ) /x/pick.lst");
  Fill({New("NEW00001", "はんどる"), Known("KNOWN001", "stored")});
  EXPECT_EQ(CountText(), "2");
  EXPECT_EQ(window->findChild<QLabel*>("labTERMNAME")->text(), QString::fromUtf8("(IDPICKﾌｧｲﾙ) /x/pick.lst"));
  // The window was opened with false, so this answer cannot come from the Open argument; the
  // caption is what speaks of an ID PICK file.
  EXPECT_TRUE(window->ShowsIdPickList());
  // The model holds cp932 bytes and converts them for display, so the expected text is the same
  // line turned into UTF-8.
  EXPECT_EQ(window->model().data(window->model().index(0), Qt::DisplayRole).toString(),
            QString::fromStdString(testing::Utf8(New("NEW00001", "はんどる"))));
  EXPECT_EQ(window->view().selectionMode(), QAbstractItemView::ExtendedSelection);
}

// While a read runs the window is disabled: its lines reach the view in a few batches, and
// the parser still sees every line at once.
TEST_F(CaptureListWindowTest, ADisabledListShowsNewLinesInBatches) {
  window->Open(false);
  Fill({New("ID000000", ""), New("ID000001", "")});
  // The spies start after the first two lines are in the view, so they count only what the
  // disabled phase causes.
  QSignalSpy inserted(&window->model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(&window->model(), &QAbstractItemModel::dataChanged);
  window->setEnabled(false);
  // Adds 998 lines, ID100002 to ID100999, for 1000 in all. RemoveLast then drops ID100999, which
  // leaves 999 lines with ID100998 at index 998.
  for (int i = 2; i < 1000; ++i) window->model().Append(New("ID" + std::to_string(100000 + i), ""));
  window->model().Replace(0, New("ID000000", "late handle"));
  window->model().Replace(1, New("ID000001", "late handle"));
  window->model().RemoveLast();  // not shown yet: the view never hears of it
  EXPECT_EQ(window->model().Count(), 999);
  EXPECT_EQ(window->model().FirstWithId("ID100998"), 998);
  EXPECT_EQ(window->model().rowCount(), 2);
  EXPECT_FALSE(window->model().index(500).isValid());  // listed, not shown yet
  EXPECT_EQ(inserted.count(), 0);
  EXPECT_EQ(changed.count(), 0);

  // No events are processed between this call and the checks, so enabling the window must itself
  // bring the view up to date.
  window->setEnabled(true);
  EXPECT_EQ(window->model().rowCount(), 999);
  EXPECT_TRUE(window->model().index(998).isValid());
  EXPECT_FALSE(window->model().index(999).isValid());
  EXPECT_FALSE(window->model().index(0, 1).isValid());
  // The signal's arguments are parent, first and last: one insertion of rows 2 to 998, which is
  // 997 rows. The two replaced lines likewise arrive as one change over rows 0 to 1.
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted[0][1].toInt(), 2);
  EXPECT_EQ(inserted[0][2].toInt(), 998);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
  EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
  EXPECT_EQ(CountText(), "999");
  EXPECT_TRUE(window->model().data(window->model().index(998), Qt::DisplayRole).toString().contains("ID100998"));
}

TEST_F(CaptureListWindowTest, ADisabledListShowsItsLinesWhileEventsRun) {
  window->Open(false);
  window->setEnabled(false);
  Fill({New("ID000000", "a"), New("ID000001", "b")});
  EXPECT_EQ(window->model().rowCount(), 0);
  // The macro runs the event loop while it waits, and the window stays disabled, so the lines must
  // appear through events alone.
  QTRY_COMPARE_WITH_TIMEOUT(window->model().rowCount(), 2, 2000);
  // Removing a line that is already shown takes effect at once, even in a disabled window.
  window->model().RemoveFirst();
  EXPECT_EQ(window->model().rowCount(), 1);
  // The ID starts at byte 7 of a line, so these eight bytes are the whole ID.
  EXPECT_EQ(window->model().Line(0).substr(7, 8), "ID000001");
}

TEST_F(CaptureListWindowTest, HoldsAHundredThousandLines) {
  window->Open(false);
  for (int i = 0; i < 100000; ++i) window->model().Append(New("ID" + std::to_string(i), "h"));
  QCoreApplication::processEvents();
  EXPECT_EQ(window->model().rowCount(), 100000);
  EXPECT_EQ(CountText(), "100000");
  EXPECT_EQ(window->model().FirstWithId("ID99999"), 99999);
  window->view().selectAll();
  window->view().scrollTo(window->model().index(50000));
  EXPECT_EQ(window->view().selectionModel()->selectedRows().size(), 100000);
  prompter.Queue(Answer::Ok);
  window->DeleteSelectedLines();
  EXPECT_EQ(CountText(), "0");
}

TEST_F(CaptureListWindowTest, DeletesTheSelectedLinesAfterAsking) {
  window->Open(false);
  Fill({New("A1", "a"), New("A2", "b"), New("A3", "c"), New("A4", "d")});
  // Rows 0 and 2 are not adjacent. Once row 0 is gone A3 sits at row 1 and A4 at row 2, so using
  // the old row numbers in rising order would remove A4 in place of A3.
  Select({0, 2});
  // Cancelling must keep the selection as well as the lines, because the second call deletes
  // without selecting again.
  prompter.Queue(Answer::Cancel);
  window->DeleteSelectedLines();
  EXPECT_EQ(window->model().Count(), 4);
  prompter.Queue(Answer::Ok);
  window->DeleteSelectedLines();
  ASSERT_EQ(window->model().Count(), 2);
  EXPECT_EQ(window->model().Line(0), New("A2", "b"));
  EXPECT_EQ(window->model().Line(1), New("A4", "d"));
  // The lookup by ID has to follow the deletion: A3 is gone and A4 has moved from index 3 to 1.
  EXPECT_EQ(window->model().FirstWithId("A3"), std::nullopt);
  EXPECT_EQ(window->model().FirstWithId("A4"), 1);
  EXPECT_EQ(CountText(), "2");
  // Two calls give two messages although two lines were selected each time, so the question is
  // asked once per call and not once per line.
  EXPECT_EQ(prompter.MessageTexts(),
            std::vector<std::string>(2, "選択されているデータをリストより削除します。"));
  EXPECT_EQ(prompter.boxes()[0].icon, Icon::Information);
  EXPECT_EQ(prompter.boxes()[0].buttons, Buttons::OkCancel);
}

TEST_F(CaptureListWindowTest, DeleteIsGreyedAfterAnIdPickLoadUntilTheWindowCloses) {
  window->Open(/*idpick_read=*/true);
  EXPECT_FALSE(Action("mnuCHG")->isEnabled());
  window->Open(false);  // still open: stays greyed
  EXPECT_FALSE(Action("mnuCHG")->isEnabled());
  window->close();
  window->Open(false);
  EXPECT_TRUE(Action("mnuCHG")->isEnabled());
  // An ID PICK read into the list while it is open greys it too.
  window->Open(true);
  EXPECT_FALSE(Action("mnuCHG")->isEnabled());
}

TEST_F(CaptureListWindowTest, ADoubleClickHandsTheLineToTheMainWindow) {
  window->Open(false);
  Fill({New("NEW00001", "はんどる"), New("NEW00002", "")});
  window->HandOver(0);
  window->HandOver(1);
  // A line without a handle is still handed over; its entry ends in the space that the callback
  // puts before the handle.
  EXPECT_EQ(calls, (std::vector<std::string>{"hand over NEW00001 " + Sjis("はんどる"),
                                              "hand over NEW00002 "}));
  calls.clear();
  // The mouse events below are aimed by coordinates, so the window must be on screen and laid out
  // first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const QRect rect = window->view().visualRect(window->model().index(0));
  QTest::mouseClick(window->view().viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(window->view().viewport(), Qt::LeftButton, {}, rect.center());
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "hand over NEW00001 " + Sjis("はんどる"));
}

TEST_F(CaptureListWindowTest, TheRightButtonCopiesTheHandleOnlyInTheMainWindowsState) {
  window->Open(false);
  Fill({New("NEW00001", "first"), New("NEW00002", "second"), New("NEW00003", "")});
  window->view().setCurrentIndex(window->model().index(0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const QRect second = window->view().visualRect(window->model().index(1));
  // The press lands on row 1, yet the handle logged is that of the current row 0. The check comes
  // before the release, so the copy happens on the press.
  QTest::mousePress(window->view().viewport(), Qt::RightButton, {}, second.center());
  EXPECT_EQ(calls, std::vector<std::string>{"handle first"});
  // Let go, or the button stays down for the tests after this one.
  QTest::mouseRelease(window->view().viewport(), Qt::RightButton, {}, second.center());
  EXPECT_EQ(window->view().currentIndex().row(), 0);  // the selection stays
  // Two calls that must add nothing to the log: one with copying disallowed, and one allowed but
  // on a line whose handle is empty.
  copy_allowed = false;
  window->CopyHandleOfSelectedLine();
  window->view().setCurrentIndex(window->model().index(2));
  copy_allowed = true;
  window->CopyHandleOfSelectedLine();
  EXPECT_EQ(calls, std::vector<std::string>{"handle first"});
}

TEST_F(CaptureListWindowTest, ClosingForgetsThePickMemosAndKeepsThePlacement) {
  // Open applies the stored placement, so the values have to be written before it is called.
  state.settings.Write(ledger::keys::LogListLeft, 1440);
  state.settings.Write(ledger::keys::LogListWidth, 7200);
  state.settings.Write(ledger::keys::LogListHeight, 4320);
  window->Open(false);
  EXPECT_TRUE(state.flags.CaptureListOpen);
  EXPECT_EQ(window->width(), TwipsToPixels(*window, 7200));
  state.capture.PickMemos = {"m1", "m2"};
  state.capture.PickCount = 2;
  window->resize(TwipsToPixels(*window, 8640), TwipsToPixels(*window, 5760));
  window->close();
  EXPECT_FALSE(state.flags.CaptureListOpen);
  EXPECT_TRUE(state.capture.PickMemos.empty());
  EXPECT_EQ(state.capture.PickCount, 0);
  // The size goes from twips to whole pixels and back, which loses a fraction. At 96 dpi a pixel
  // is 15 twips, so 30 allows two pixels.
  EXPECT_NEAR(state.settings.Read(ledger::keys::LogListWidth), 8640, 30);
  EXPECT_NEAR(state.settings.Read(ledger::keys::LogListHeight), 5760, 30);
}

TEST_F(CaptureListWindowTest, TheWindowKeepsItsMinimumSize) {
  window->Open(false);
  window->resize(10, 10);
  EXPECT_GE(window->height(), TwipsToPixels(*window, 2000));
  EXPECT_GE(window->width(), TwipsToPixels(*window, 765));
}

TEST_F(CaptureListWindowTest, RegistersTheSelectedLinesThroughTheMenu) {
  window->Open(false);
  window->SetSourceCaption("/x/today.log");
  Fill({New("NEW00001", "a"), New("NEW00002", "b"), Known("KNOWN001", "stored")});
  Select({1});
  prompter.Queue(Answer::Ok);
  Action("mnuLSAVE(2)")->trigger();
  // One record was loaded and one line was selected, so NEW00001, new but not selected, must not
  // have been registered.
  ASSERT_EQ(state.ledger.RecordCount(), 2);
  EXPECT_EQ(state.ledger.Record(2).TrimmedId(), "NEW00002");
  EXPECT_EQ(window->model().Line(0), New("NEW00001", "a"));
  // Registering also rewrites the line in the list to the form that Known builds, while the
  // unselected line above it stays as it was.
  EXPECT_EQ(window->model().Line(1), Known("NEW00002", "b"));
  EXPECT_EQ(prompter.MessageTexts().back(), "登録処理を終了しました。\n新規データは 1 件でした。");
}

TEST_F(CaptureListWindowTest, TheMainWindowsFollowUpClearsTheSelectedLinesMark) {
  window->Open(false);
  Fill({New("NEW00001", "a"), New("NEW00002", "b")});
  EXPECT_EQ(window->SelectedLine(), std::nullopt);
  window->view().setCurrentIndex(window->model().index(1));
  ASSERT_EQ(window->SelectedLine(), 1);
  window->ClearMark(1);
  EXPECT_EQ(window->model().Line(1), Known("NEW00002", "b"));
  EXPECT_EQ(window->model().Line(0), New("NEW00001", "a"));
}

TEST_F(CaptureListWindowTest, ALogGoesFromTheFileDialogThroughTheListIntoTheLedger) {
  const auto log = dir / "today.log";
  testing::WriteBytes(log, Sjis("-------- [12:034:NEW00001:はんどる\r\n-------- [12:034:KNOWN001:x\r\n"));
  RecordingWindows windows;
  RecordingMeter meter;
  TestCaptureList online;
  // Answers are used in the order the read asks: the path for the file dialog first, then the
  // reply to its question.
  prompter.Queue(log.string());
  prompter.Queue(Answer::Yes);
  FileCommandEnv env{state, prompter, platform::NoUiHooks(), windows, *window, meter, online};
  ReadCaptureFile(env);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->SourceCaption(), log.string());
  ASSERT_EQ(window->model().Count(), 2);
  EXPECT_EQ(CountText(), "2");

  prompter.Clear();
  prompter.Queue(Answer::Ok);
  Action("mnuLSAVE(1)")->trigger();
  EXPECT_EQ(prompter.MessageTexts().back(), "登録処理を終了しました。\n新規データは 1 件でした。");
  ASSERT_EQ(state.ledger.RecordCount(), 2);
  EXPECT_EQ(state.ledger.Record(2).TrimmedHandle(), Sjis("はんどる"));
  // Looks at the file on disk, so the new record must have been written out and not just held in
  // memory.
  EXPECT_EQ(testing::ReadBytes(dir / "vorn.dat").size(), 148u);
  // The registered line has lost its mark: its first three bytes are now spaces.
  EXPECT_EQ(window->model().Line(0).substr(0, 3), "   ");
}

}  // namespace
}  // namespace vorn::tools
