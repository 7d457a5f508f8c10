/*
 * Checks the version dialog by its labels, its scrolling text and its OK button. The first
 * constructor argument decides whether the window stays on top. The scroll test calls ScrollTick
 * itself instead of waiting for the timer, so the positions it expects are exact.
 */
#include "mainwin/about_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/qt_resources.h"

namespace vorn::mainwin {
namespace {

TEST(AboutDialog, ShowsTheProgramAndItsVersion) {
  platform::InitResources();
  AboutDialog about(1, 96);
  EXPECT_EQ(about.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  QStringList texts;
  QFont name_font;
  for (QLabel* label : about.findChildren<QLabel*>()) {
    texts << label->text();
    // The labels are searched by text, and the font of the one that carries the program's name is
    // kept for the checks below.
    if (label->text() == QStringLiteral("Vornbook")) name_font = label->font();
  }
  EXPECT_TRUE(texts.contains(QStringLiteral("Vornbook")));
  EXPECT_TRUE(texts.contains(QStringLiteral("for Quolan")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Version 3.3_E")));
  EXPECT_EQ(name_font.family(), QStringLiteral("Times New Roman"));
  EXPECT_GE(name_font.pointSize(), 18);
  EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(AboutDialog(0, 96).windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(AboutDialog, TextScrollsUpward40TwipsATickAndStartsOver) {
  AboutDialog about(0, 96);
  EXPECT_TRUE(about.ScrollTimer()->isActive());
  const int start = about.ScrollTopTwips();
  about.ScrollTick();
  EXPECT_EQ(about.ScrollTopTwips(), start - 40);
  about.ScrollTick();
  EXPECT_EQ(about.ScrollTopTwips(), start - 80);
  int ticks = 2;
  // Two ticks are already done, so the top stands at start - 80 and the loop runs until the text
  // jumps back up to start. The bound of 10000 turns a text that never starts over into a failure
  // instead of an endless loop.
  while (about.ScrollTopTwips() < start - 40 && ticks < 10000) {
    about.ScrollTick();
    ++ticks;
  }
  EXPECT_LT(ticks, 10000);
  EXPECT_EQ(about.ScrollTopTwips(), start);  // started over below the frame
  // At least 20 steps of 40 twips, 800 in all, must pass before the restart.
  EXPECT_GT(ticks, 20);
}

TEST(AboutDialog, OkCloses) {
  AboutDialog about(0, 96);
  about.show();
  about.OkButton()->click();
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(about.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace vorn::mainwin
