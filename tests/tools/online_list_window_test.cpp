/*
 * Runs the online list window with a fixed clock, a seconds counter moved by hand and a prompter
 * with queued answers, so hours of connection time pass without waiting. Open reads the settings
 * and starts the timer; Tick then refreshes the clock and the meter, and menu actions write their
 * changes straight back to the settings. What the window tells its host is logged in calls.
 * Settings that a test wants shown are therefore written before Open.
 */
#include "tools/online_list_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "bulk_registration_fixture.h"
#include "platform/menu_caption.h"
#include "platform/qt_color.h"
#include "platform/qt_fonts.h"
#include "platform/scripted_prompter.h"
#include "tools/qt_companion_windows.h"
#include "tools/qt_window_placement.h"

namespace vorn::tools {
namespace {

using testing::Sjis;
namespace keys = ledger::keys;

class OnlineListWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.options.TopWindowOn = 0;
    // The callbacks are filled in before the window is made, because the host is handed to its
    // constructor.
    host.lines.hand_over = [this](const std::string& id, const std::string& h) {
      calls.push_back("hand over " + id + " " + h);
    };
    host.lines.set_main_handle = [this](const std::string& h) { calls.push_back("handle " + h); };
    host.lines.handle_copy_allowed = [] { return true; };
    host.show_help = [this](int c) { calls.push_back("help " + std::to_string(c)); };
    host.closed = [this] { calls.push_back("closed"); };
    // The meter takes its time from here and not from the clock, so the two can be moved
    // independently.
    host.seconds = [this] { return seconds; };
    window = std::make_unique<OnlineListWindow>(state, prompter, host);
    companions.Register(Companion::OnlineList, *window);
  }

  QAction* Action(const char* name) { return window->findChild<QAction*>(name); }
  QString PanelText(int i) { return window->Panel(i).text(); }
  platform::ColorValue PanelColor(int i) {
    return platform::FromQColor(window->Panel(i).palette().color(QPalette::WindowText));
  }
  // `n` seconds pass, ticked every half second.
  void Pass(int n) {
    for (int i = 0; i < n; ++i) {
      ++seconds;
      // Two ticks share one second, so the meter has to count elapsed seconds and not ticks;
      // otherwise the charge would double.
      window->Tick();
      window->Tick();
    }
  }

  testing::TempDir dir;
  text::FixedClock clock{{2026, 12, 20, 23, 59, 30}};
  AppState state{dir.path(), clock};
  platform::ScriptedPrompter prompter;
  OnlineListHost host;
  std::int64_t seconds = 1000;
  std::vector<std::string> calls;
  QWidget main_window;
  CompanionWindows companions{main_window, state.flags};
  // Declared last and so destroyed first, while the state, prompter and companions it was
  // connected to still exist.
  std::unique_ptr<OnlineListWindow> window;
};

// Sends the expected caption through the same conversion as the menu, so the tests can state it in
// its original form with both access keys.
QString Shown(const char* caption) { return QString::fromStdString(platform::QtMenuCaption(caption)); }

TEST_F(OnlineListWindowTest, OpensWithTheMeterStartedAndItsCaptions) {
  state.settings.Write(keys::OnlineBill, 20);
  window->Open();
  EXPECT_TRUE(state.flags.OnlineListOpen);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Vornbook ～連動リスト～"));
  // QFontInfo gives the font really used after substitution, so the comparison also holds on a
  // machine that lacks the requested one.
  EXPECT_EQ(QFontInfo(window->findChild<QAbstractItemView*>("lstCONECTONLINE")->font()).family(),
            QFontInfo(platform::FixedColumnFont(9)).family());
  EXPECT_EQ(PanelText(0), QString::fromUtf8("23:59:30  2026-12-20"));
  EXPECT_EQ(PanelText(1), QString::fromUtf8("0 分"));
  EXPECT_EQ(PanelText(2), QString::fromUtf8("¥0"));
  EXPECT_EQ(window->meter().BillPerMinute(), 20);
  EXPECT_TRUE(window->Timer().isActive());
  EXPECT_EQ(window->Timer().interval(), 500);
  EXPECT_EQ(Action("mnuAUTOSAVE")->text(), Shown("新規データを自動登録(&S&ﾄ)"));
  EXPECT_EQ(Action("mnuBILL")->text(), Shown("課金額設定(&B&ｺ)..."));
  Action("mnuHELPONLINEINDEX")->trigger();
  EXPECT_EQ(calls, std::vector<std::string>{"help 94000"});
}

TEST_F(OnlineListWindowTest, TheTimerDrivesClockAndMeter) {
  window->Open();
  clock.Set({2026, 12, 21, 0, 0, 1});
  // 3000 seconds are 50 minutes, and ¥500 for them means a default of ¥10 a minute. The clock
  // panel stays at 00:00:01 because only the counter moves.
  Pass(50 * 60);
  EXPECT_EQ(PanelText(0), QString::fromUtf8("00:00:01  2026-12-21"));
  EXPECT_EQ(PanelText(1), QString::fromUtf8("50 分"));
  EXPECT_EQ(PanelText(2), QString::fromUtf8("¥500"));
  EXPECT_EQ(PanelColor(1), kMeterBlue);
  EXPECT_EQ(PanelColor(2), kMeterBlue);
  // After 60 minutes the time panel is red, while the charge, at ¥600, turns red only later: it is
  // checked at 100 minutes and ¥1000. The two panels are coloured separately.
  Pass(10 * 60);
  EXPECT_EQ(PanelColor(1), kMeterRed);
  Pass(40 * 60);
  EXPECT_EQ(PanelText(2), QString::fromUtf8("¥1000"));
  EXPECT_EQ(PanelColor(2), kMeterRed);

  // Starts time and charge again from zero, colours included, and leaves the clock alone.
  Action("mnuRESET")->trigger();
  EXPECT_EQ(PanelText(1), QString::fromUtf8("0 分"));
  EXPECT_EQ(PanelText(2), QString::fromUtf8("¥0"));
  EXPECT_EQ(PanelColor(1), kMeterBlack);
  EXPECT_EQ(PanelColor(2), kMeterBlack);
  EXPECT_EQ(PanelText(0), QString::fromUtf8("00:00:01  2026-12-21"));
}

TEST_F(OnlineListWindowTest, HidingTheChargeKeepsCountingInGrey) {
  state.settings.Write(keys::NotCnt, 1);
  window->Open();
  EXPECT_TRUE(Action("mnuNOTBILL")->isChecked());
  EXPECT_EQ(PanelColor(2), kMeterGrey);
  Pass(50 * 60);
  EXPECT_EQ(PanelText(2), QString::fromUtf8("¥500"));
  EXPECT_EQ(PanelColor(2), kMeterGrey);
  // The charge went on counting while grey, so it gets the colour for ¥500 at once, without
  // another tick.
  Action("mnuNOTBILL")->trigger();
  EXPECT_FALSE(Action("mnuNOTBILL")->isChecked());
  EXPECT_EQ(PanelColor(2), kMeterBlue);
  EXPECT_EQ(state.settings.Read(keys::NotCnt), 0);
}

TEST_F(OnlineListWindowTest, TheOptionsAreWrittenAtOnceAndReadByTheParser) {
  // Set after the window was made but before Open, so the tick shown below proves that Open brings
  // the menu up to date.
  state.options.ReOnly = 1;
  window->Open();
  EXPECT_FALSE(Action("mnuAUTOSAVE")->isChecked());
  EXPECT_TRUE(Action("mnuNEWNOT")->isChecked());
  struct Case {
    const char* action;
    const ledger::IntKey& key;
    // A reference to the live option, so the loop sees the value after the action and not a copy
    // from before it.
    int& value;
    int after;
  } cases[] = {
      {"mnuAUTOSAVE", keys::AutoSave, state.options.AutoSave, 1},
      {"mnuALLWRITE", keys::AutoSaveData, state.options.AutoSaveData, 1},
      {"mnuNEWNOT", keys::ReOnly, state.options.ReOnly, 0},
  };
  for (const Case& c : cases) {
    Action(c.action)->trigger();
    EXPECT_EQ(c.value, c.after) << c.action;
    EXPECT_EQ(state.settings.Read(c.key), c.after) << c.action;
    EXPECT_EQ(Action(c.action)->isChecked(), c.after == 1) << c.action;
  }
}

TEST_F(OnlineListWindowTest, TheChargeQuestionAsksAgainUntilValid) {
  window->Open();
  // Full-width digits are refused with a message and the question comes again. The second answer
  // is accepted as 15, the number it starts with. Both are queued beforehand because the action
  // does not return until the question is settled.
  prompter.Queue(std::string("１０"));
  prompter.Queue(std::string("15abc"));
  Action("mnuBILL")->trigger();
  EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"正しい値を入力してください。"});
  EXPECT_EQ(window->meter().BillPerMinute(), 15);
  EXPECT_EQ(state.settings.Read(keys::OnlineBill), 15);
  // An empty answer stands for cancelling and leaves the rate as it was.
  prompter.Queue(std::monostate{});
  Action("mnuBILL")->trigger();
  EXPECT_EQ(window->meter().BillPerMinute(), 15);
}

TEST_F(OnlineListWindowTest, ListColoursThroughTheColourDialog) {
  window->Open();
  // The lowest byte of a colour value is red, so 255 is pure red. It is stored as decimal text.
  prompter.Queue(platform::ColorValue{255});
  Action("mnuCC(0)")->trigger();
  EXPECT_EQ(state.settings.Read(keys::ConectForeColor), "255");
  EXPECT_EQ(window->view().palette().color(QPalette::Text), QColor(255, 0, 0));
  prompter.Queue(std::monostate{});
  Action("mnuCC(1)")->trigger();
  EXPECT_EQ(window->view().palette().color(QPalette::Base), QColor(255, 255, 255));
  // 16777215 is 0xFFFFFF, white: cancelling keeps the colour that was there.
  EXPECT_EQ(state.settings.Read(keys::ConectBackColor), "16777215");
}

TEST_F(OnlineListWindowTest, DoubleClickHandsOverAndTheRightButtonCopiesTheHandle) {
  window->Open();
  window->model().Append(New("NEW00001", "はんどる"));
  window->model().Append(Known("KNOWN001", ""));
  window->HandOver(0);
  // A line without a handle is handed over all the same, with an empty handle after the blank.
  window->HandOver(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"hand over NEW00001 " + Sjis("はんどる"),
                                              "hand over KNOWN001 "}));
  calls.clear();
  // Row 0 is current while the button is pressed over row 1. The copied handle is that of row 0,
  // so the current row decides and not the one under the pointer; row 1 has no handle to copy.
  window->view().setCurrentIndex(window->model().index(0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const QRect second = window->view().visualRect(window->model().index(1));
  QTest::mousePress(window->view().viewport(), Qt::RightButton, {}, second.center());
  EXPECT_EQ(calls, std::vector<std::string>{"handle " + Sjis("はんどる")});
  Action("mnuCLAONLINE")->trigger();
  EXPECT_EQ(window->model().Count(), 0);
}

TEST_F(OnlineListWindowTest, ClosingKeepsThePlacementAndGivesTheLinkBack) {
  state.settings.Write(keys::OnlineListWidth, 7200);
  state.settings.Write(keys::OnlineListHeight, 4320);
  window->Open();
  // Sizes are stored in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so 7200 becomes
  // 480 pixels.
  EXPECT_EQ(window->width(), TwipsToPixels(*window, 7200));
  // Far too small on purpose: the window must stop at its minimum size.
  window->resize(10, 10);
  EXPECT_GE(window->height(), TwipsToPixels(*window, 2000));
  EXPECT_GE(window->width(), TwipsToPixels(*window, 765));
  window->resize(TwipsToPixels(*window, 8640), TwipsToPixels(*window, 5760));
  // The list above, the panels below it, the clock taking the width the meter leaves.
  const QRect list = window->view().geometry();
  // QRect::bottom() and right() name the last pixel inside the rectangle, so 1 is added to get the
  // edge itself.
  EXPECT_EQ(window->Panel(0).y(), list.bottom() + 1 + TwipsToPixels(*window, 104));
  EXPECT_EQ(window->Panel(2).geometry().right() + 1 + TwipsToPixels(*window, 70),
            window->centralWidget()->width());
  window->close();
  EXPECT_FALSE(state.flags.OnlineListOpen);
  EXPECT_FALSE(window->Timer().isActive());
  // Turning twips into whole pixels and back loses a little, hence the tolerance of 30 twips, two
  // pixels at 96 dpi.
  EXPECT_NEAR(state.settings.Read(keys::OnlineListWidth), 8640, 30);
  EXPECT_EQ(calls, std::vector<std::string>{"closed"});
}

TEST_F(OnlineListWindowTest, AHundredThousandLinesStayAModel) {
  window->Open();
  const std::string line = New("NEW00001", "a");
  // Equal lines are not merged: each call adds a row of its own.
  for (int i = 0; i < 100000; ++i) window->model().Append(line);
  EXPECT_EQ(window->view().model()->rowCount(), 100000);
}

}  // namespace
}  // namespace vorn::tools
