/*
 * Checks that CompanionWindows keeps the open flags in step with three list windows and can close,
 * disable or raise them. The fixture registers each list window under its Companion value; the
 * tests then show and close the widgets directly and read the outcome from WindowFlags, from
 * IsOpen and OpenWindow, or from the widget itself. The list windows log their closing into one
 * shared vector, which makes the order of CloseAll visible.
 */
#include "tools/qt_companion_windows.h"

#include <QTest>

#include <gtest/gtest.h>

namespace vorn::tools {
namespace {

// Records the order in which windows close.
class ClosingWindow final : public QWidget {
 public:
  ClosingWindow(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    log_.push_back(name_);
    QWidget::closeEvent(event);
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

struct CompanionWindowsTest : ::testing::Test {
  CompanionWindowsTest() {
    companions.Register(Companion::CaptureList, capture_list);
    companions.Register(Companion::OnlineList, online_list);
    companions.Register(Companion::DataList, data_list);
  }

  WindowFlags flags;
  QWidget main_window;
  // Stands before the three windows because each keeps a reference to it. Members are destroyed in
  // reverse, so companions goes first, then the windows, and the log outlives its writers.
  std::vector<std::string> closed;
  ClosingWindow capture_list{closed, "capture"};
  ClosingWindow online_list{closed, "online"};
  ClosingWindow data_list{closed, "data"};
  CompanionWindows companions{main_window, flags};
};

TEST_F(CompanionWindowsTest, TheOpenFlagsFollowShowingAndClosingButNotMinimising) {
  EXPECT_FALSE(flags.ListWindowOpen || flags.CaptureListOpen || flags.OnlineListOpen);
  data_list.show();
  online_list.show();
  EXPECT_TRUE(flags.ListWindowOpen);
  EXPECT_TRUE(flags.OnlineListOpen);
  EXPECT_FALSE(flags.CaptureListOpen);
  EXPECT_EQ(companions.OpenWindow(Companion::DataList), &data_list);
  EXPECT_EQ(companions.OpenWindow(Companion::CaptureList), nullptr);
  // Minimising must leave the flag set; only the close below clears it.
  data_list.showMinimized();
  EXPECT_TRUE(flags.ListWindowOpen);
  data_list.close();
  EXPECT_FALSE(flags.ListWindowOpen);
  EXPECT_FALSE(companions.IsOpen(Companion::DataList));
}

TEST_F(CompanionWindowsTest, ShutDownClosesTheOpenOnesInOrder) {
  online_list.show();
  capture_list.show();
  data_list.show();
  companions.CloseAll();
  // Registered as capture, online, data and shown as online, capture, data, so the expected order
  // cannot come from registration.
  EXPECT_EQ(closed, (std::vector<std::string>{"data", "capture", "online"}));
  EXPECT_FALSE(flags.ListWindowOpen || flags.CaptureListOpen || flags.OnlineListOpen);
}

TEST_F(CompanionWindowsTest, TheTopmostToggleReachesOnlyOpenWindows) {
  capture_list.show();
  companions.SetTopmost(true);
  EXPECT_TRUE(capture_list.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Qt hides a visible widget when its window flags are changed, so the window stays on screen
  // only if it is shown again afterwards.
  EXPECT_TRUE(capture_list.isVisible());
  EXPECT_FALSE(online_list.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  companions.SetTopmost(false);
  EXPECT_FALSE(capture_list.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(CompanionWindowsTest, DrivesTheWindowsOfALongRun) {
  main_window.show();
  EXPECT_TRUE(companions.IsOpen(RunWindow::Main));
  EXPECT_FALSE(companions.IsOpen(RunWindow::CaptureList));
  EXPECT_FALSE(companions.IsOpen(RunWindow::DataList));
  data_list.show();
  EXPECT_TRUE(companions.IsOpen(RunWindow::DataList));
  companions.SetEnabled(RunWindow::DataList, false);
  EXPECT_FALSE(data_list.isEnabled());
  companions.SetTopmost(RunWindow::Main, true);
  EXPECT_TRUE(main_window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(main_window.isVisible());
  companions.SetTopmost(RunWindow::Main, false);
  EXPECT_FALSE(main_window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace
}  // namespace vorn::tools
