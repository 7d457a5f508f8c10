#include "tools/qt_window_placement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vorn::tools {
namespace {

// A saved size smaller than the window's layout needs is raised before the window is placed,
// so no resize comes after the placement (under X11 a late resize puts the client area, not
// the frame, at the saved place and the title bar off the screen).
TEST(RestorePlacement, ASavedSizeBelowWhatTheLayoutNeedsIsRaisedFirst) {
  testing::TempDir dir;
  ledger::Settings settings(dir / "VORN_E.INI");
  settings.Write(ledger::SettingsBatch().Set(ledger::keys::DataListLeft, 0).Set(ledger::keys::DataListTop, 0));
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  for (int k = 0; k < 12; ++k) {
    layout->addWidget(new QLabel(QStringLiteral("リストの一行、二千トゥイップより幅の広い説明文 %1").arg(k)));
  }
  ASSERT_GT(window.minimumSizeHint().width(), TwipsToPixels(window, 2000));
  RestorePlacement(window, settings, ledger::keys::DataListPlacement);  // 2000 x 2000 twips
  EXPECT_GE(window.width(), window.minimumSizeHint().width());
  EXPECT_GE(window.height(), window.minimumSizeHint().height());
  const QSize placed = window.size();
  window.show();
  EXPECT_EQ(window.size(), placed);
  EXPECT_EQ(window.pos(), QPoint(0, 0));
}

TEST(RestorePlacement, ASavedSizeThatFitsIsKept) {
  testing::TempDir dir;
  ledger::Settings settings(dir / "VORN_E.INI");
  settings.Write(ledger::SettingsBatch()
                     .Set(ledger::keys::LogListWidth, 7200)
                     .Set(ledger::keys::LogListHeight, 4320)
                     .Set(ledger::keys::LogListLeft, 1440));
  QWidget window;
  RestorePlacement(window, settings, ledger::keys::LogListPlacement);
  EXPECT_EQ(window.size(), QSize(TwipsToPixels(window, 7200), TwipsToPixels(window, 4320)));
  EXPECT_EQ(window.pos().x(), TwipsToPixels(window, 1440));
}

// Until the window has been closed once, it opens at its own first size and in the middle of
// the screen, not under the main window at the top left.
TEST(RestorePlacement, AWindowNeverPlacedOpensAtItsFirstSizeInTheMiddle) {
  testing::TempDir dir;
  ledger::Settings settings(dir / "VORN_E.INI");
  QWidget window;
  RestorePlacement(window, settings, ledger::keys::LogListPlacement, QSize(7200, 4320));
  const QSize size(TwipsToPixels(window, 7200), TwipsToPixels(window, 4320));
  EXPECT_EQ(window.size(), size);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(window.pos(), QPoint(area.left() + (area.width() - size.width()) / 2,
                                 area.top() + (area.height() - size.height()) / 2));
}

TEST(RestorePlacement, ASavedSizeOrPlaceWinsOverTheFirstShowing) {
  testing::TempDir dir;
  ledger::Settings settings(dir / "VORN_E.INI");
  settings.Write(ledger::SettingsBatch().Set(ledger::keys::LogListHeight, 3000).Set(ledger::keys::LogListTop, 720));
  QWidget window;
  RestorePlacement(window, settings, ledger::keys::LogListPlacement, QSize(7200, 4320));
  EXPECT_EQ(window.size(), QSize(TwipsToPixels(window, 3972), TwipsToPixels(window, 3000)));
  EXPECT_EQ(window.pos(), QPoint(0, TwipsToPixels(window, 720)));
}

}  // namespace
}  // namespace vorn::tools
