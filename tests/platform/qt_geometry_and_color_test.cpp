/*
 * Checks the conversions between stored colours, twips and Qt's types, and the rules that keep a
 * window reachable: a place off every screen falls back to the primary one, a frame is moved or
 * shrunk into an area, and switching topmost leaves the window in place.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/color_value.h"
#include "platform/qt_color.h"
#include "platform/qt_window_geometry.h"
#include "platform/twips.h"

namespace vorn::platform {
namespace {

TEST(QtColor, RgbAndSystemColours) {
  QPalette palette;
  // A colour no default palette is likely to hold, so the system colour must really be looked up
  // in the palette passed in.
  palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
  EXPECT_EQ(ToQColor(Rgb(0x12, 0x34, 0x56), palette), QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(ToQColor(*ParseColorValue("-2147483640"), palette), QColor(1, 2, 3));
  EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), Rgb(0x12, 0x34, 0x56));
}

TEST(WindowGeometry, TwipsThroughTheDpi) {
  EXPECT_EQ(TwipsToPixels(1440, 96), 96);
  // There are 1440 twips to an inch: 3100 * 96 / 1440 is 206.67, which is rounded to 207, not cut
  // to 206.
  EXPECT_EQ(TwipsToPixels(3100, 96), 207);
  EXPECT_EQ(PixelsToTwips(100, 96), 1500);
  EXPECT_EQ(TwipsToPixels(1440, 144), 144);
}

TEST(WindowGeometry, APlaceOffEveryScreenMovesToThePrimaryScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize size(300, 100);
  EXPECT_EQ(OnSomeScreen(area.topLeft() + QPoint(20, 30), size), area.topLeft() + QPoint(20, 30));
  EXPECT_EQ(OnSomeScreen(QPoint(-60000, 40), size), area.topLeft());
  EXPECT_EQ(OnSomeScreen(QPoint(20, area.bottom() + 5000), size), area.topLeft());
  // Only a sliver on the screen is not enough to reach the window.
  EXPECT_EQ(OnSomeScreen(QPoint(area.right() - 3, 10), size), area.topLeft());
}

TEST(WindowGeometry, AFrameIsKeptInsideTheArea) {
  const QRect area(0, 0, 1280, 1000);
  const std::pair<QRect, QRect> cases[] = {
      {QRect(100, 100, 720, 520), QRect(100, 100, 720, 520)},  // inside: unchanged
      {QRect(100, 700, 720, 520), QRect(100, 480, 720, 520)},  // below: moved up
      {QRect(-50, -20, 720, 520), QRect(0, 0, 720, 520)},
      {QRect(900, 100, 720, 520), QRect(560, 100, 720, 520)},
      {QRect(10, 10, 1500, 1100), QRect(0, 0, 1280, 1000)},   // larger: made to fit
  };
  // For the second case the lower edge would be 700 + 520 = 1220, so the top moves up to 1000 -
  // 520 = 480 and the size stays.
  for (const auto& [frame, kept] : cases) EXPECT_EQ(KeptInside(frame, area), kept) << frame.y();
}

TEST(WindowGeometry, TopmostKeepsTheWindowWhereItIs) {
  QWidget window;
  window.setGeometry(40, 50, 200, 100);
  window.show();
  const QRect before = window.geometry();
  // Changing window flags in Qt hides the window, so it has to be shown again at its old place;
  // the checks cover both.
  SetTopmost(window, true);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.geometry(), before);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowDoesNotAcceptFocus);
  SetTopmost(window, false);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.geometry(), before);
}

}  // namespace
}  // namespace vorn::platform
