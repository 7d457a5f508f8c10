#include "tools/qt_window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "support/qt_window_checks.h"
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

// A first showing does not cover another open window of the program where the screen has room:
// the online list beside the capture list, not on it.
TEST(FirstPlace, AnOpenWindowIsLeftUncoveredWhereTheScreenAllows) {
  const QRect area(0, 0, 1280, 1000);
  const QSize size(560, 280);
  const QPoint centred(360, 360);
  const QRect main(0, 0, 330, 120);
  const QRect capture(360, 360, 560, 300);
  struct Case {
    std::vector<QRect> open;
    QPoint at;
  } cases[] = {
      {{}, centred},
      {{main}, centred},                                  // the middle is clear of it
      {{main, capture}, QPoint(360, 660)},                // below the capture list
      {{QRect(360, 360, 560, 640)}, QPoint(360, 80)},     // no room below or beside: above
      {{QRect(0, 0, 1280, 1000)}, centred},               // no room anywhere: the middle
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstPlace(size, area, c.open), c.at) << c.open.size();
  }
}

TEST(RestorePlacement, AWindowNeverPlacedOpensClearOfTheOpenOnes) {
  testing::TempDir dir;
  ledger::Settings settings(dir / "VORN_E.INI");
  QWidget capture;
  RestorePlacement(capture, settings, ledger::keys::LogListPlacement, QSize(3000, 2000));
  capture.show();
  QWidget online;
  RestorePlacement(online, settings, ledger::keys::OnlineListPlacement, QSize(3000, 2000));
  EXPECT_FALSE(QRect(online.pos(), online.size()).intersects(capture.frameGeometry()))
      << capture.frameGeometry().y() << " " << online.pos().y();
}

// Whichever window the window manager would pick, the focus goes back to the opener.
TEST(SmallDialog, ClosingGivesTheOpenerTheFocusBack) {
  QWidget opener;
  QWidget other;
  other.show();
  testing::Activate(opener);
  SmallDialog dialog(0, &opener);
  QTimer::singleShot(0, [&] {
    other.activateWindow();
    QCoreApplication::processEvents();
    dialog.accept();
  });
  dialog.exec();
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &opener; }));
}

}  // namespace
}  // namespace vorn::tools
