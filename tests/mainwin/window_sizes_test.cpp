#include "mainwin/window_sizes.h"

#include <gtest/gtest.h>

#include <set>

namespace vorn::mainwin {
namespace {

TEST(WindowSizes, FontClassFromTheMeasuredLetter) {
  EXPECT_EQ(FontClassOf(195, 120), 12);
  EXPECT_EQ(FontClassOf(270, 165), 16);
  EXPECT_EQ(FontClassOf(264, 156), 20);
  EXPECT_EQ(FontClassOf(195, 165), 24);
  EXPECT_EQ(FontClassOf(90, 180), 24);
}

TEST(WindowSizes, HeightsByLayoutAndFontClass) {
  const int classes[] = {12, 16, 20, 24};
  const int expected[3][4] = {{1680, 1860, 1780, 1920}, {1420, 1600, 1540, 1680}, {1420, 1590, 1530, 1670}};
  for (int mode = 0; mode < kSizeModeCount; ++mode) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(WindowHeight(LayoutOf(mode), classes[c]), expected[mode][c]);
  }
  EXPECT_EQ(LayoutOf(0).width, 5256);
  EXPECT_EQ(LayoutOf(1).width, 4700);
  EXPECT_EQ(LayoutOf(2).width, 4064);
}

TEST(WindowSizes, DateFontFollowsFontClassOnlyInTheStandardLayout) {
  EXPECT_EQ(DateFontSize(LayoutOf(0), 12), 9.75);
  EXPECT_EQ(DateFontSize(LayoutOf(0), 16), 9.75);
  EXPECT_EQ(DateFontSize(LayoutOf(0), 20), 9);
  EXPECT_EQ(DateFontSize(LayoutOf(1), 12), 9);
  EXPECT_EQ(DateFontSize(LayoutOf(2), 24), 7.7);
}

TEST(WindowSizes, CountButtonOnlyOutsideTheMoreMiniLayout) {
  auto count = [](int mode) { return LayoutOf(mode).boxes[static_cast<size_t>(Control::Count)]; };
  EXPECT_EQ(count(0).left, 2400);
  EXPECT_EQ(count(1).left, 1900);
  EXPECT_EQ(count(2).width, 0);
}

TEST(WindowSizes, RowsAndExitButtonPlaces) {
  for (int mode = 0; mode < kSizeModeCount; ++mode) {
    const SizeLayout& l = LayoutOf(mode);
    EXPECT_EQ(l.boxes[static_cast<size_t>(Control::Exit)].left, 100);
    EXPECT_EQ(l.boxes[static_cast<size_t>(Control::IdField)].top, 360);
    EXPECT_EQ(l.boxes[static_cast<size_t>(Control::Search)].top, 0);
    EXPECT_EQ(l.boxes[static_cast<size_t>(Control::Search)].height, 324);
    // Every control inside the window's width.
    for (const Box& b : l.boxes) EXPECT_LE(b.left + b.width, l.width);
  }
  const Box memo = LayoutOf(1).boxes[static_cast<size_t>(Control::MemoField)];
  EXPECT_EQ(memo.left, 96);
  EXPECT_EQ(memo.top, 600);
  EXPECT_EQ(memo.width, 2600);
  EXPECT_EQ(memo.height, 264);
  EXPECT_EQ(LayoutOf(0).boxes[static_cast<size_t>(Control::DetailView)].top, 1200);
  EXPECT_EQ(LayoutOf(2).boxes[static_cast<size_t>(Control::DetailView)].top, 1000);
}

TEST(WindowSizes, TipsComeInTheCompareOrderAndNoneForTheHiddenCount) {
  const auto& tips = Tips();
  EXPECT_EQ(tips[0].button, Control::Exit);
  EXPECT_EQ(tips[4].button, Control::Search);
  EXPECT_EQ(tips[5].button, Control::ImportId);
  EXPECT_EQ(tips[17].button, Control::Link);
  std::set<Control> seen;
  for (const Tip& t : tips) EXPECT_TRUE(seen.insert(t.button).second);
  EXPECT_EQ(tips[3].text, "件数");
  EXPECT_FALSE(tips[3].lefts[2].has_value());
  EXPECT_EQ(tips[15].text, "ﾊﾝﾄﾞﾙ欄ｺﾋﾟｰ");
  EXPECT_EQ(tips[15].lefts[1], 3460);
}

}  // namespace
}  // namespace vorn::mainwin
