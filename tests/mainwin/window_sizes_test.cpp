/*
 * Tests the tables and arithmetic behind the window's three size layouts. They pin down the font
 * class taken from a measured letter, the row positions computed from the height of the contents,
 * the fixed boxes of the controls, and the button tips with their position in each layout. Many
 * expected values are table entries, so a deliberate change to a layout needs the matching change
 * here.
 */
#include "mainwin/window_sizes.h"

#include <gtest/gtest.h>

#include <set>

namespace vorn::mainwin {
namespace {

TEST(WindowSizes, FontClassFromTheMeasuredLetter) {
  EXPECT_EQ(FontClassOf(195, 120), 12);
  EXPECT_EQ(FontClassOf(270, 165), 16);
  EXPECT_EQ(FontClassOf(264, 156), 20);
  // Neither measurement decides alone: 195 gave class 12 with 120 but gives 24 with 165, and 165
  // gave class 16 with 270.
  EXPECT_EQ(FontClassOf(195, 165), 24);
  EXPECT_EQ(FontClassOf(90, 180), 24);
}

TEST(WindowSizes, RowsAsTallAsTheirContentsAndTheWindowEndsBelowThem) {
  // At 1440 dpi a pixel is a twip: the table's own places.
  const struct {
    int mode;
    int content;
    RowPlaces rows;
  } cases[] = {
      // Contents that fit the table's rows keep them; the client ends 36 below row two.
      {0, 300, {360, 720, 372, 1200, 1128}},
      {1, 200, {360, 600, 264, 1000, 900}},
      {2, 200, {360, 600, 252, 1000, 888}},
      // Taller contents push row two, the detail view and the window's bottom down alike.
      {0, 400, {360, 748, 400, 1256, 1184}},
      {1, 300, {360, 636, 300, 1072, 972}},
      {2, 264, {360, 612, 264, 1024, 912}},
  };
  for (const auto& c : cases) {
    const RowPlaces rows = PlaceRows(LayoutOf(c.mode), c.content, 1440);
    EXPECT_EQ(rows.row_one_top, c.rows.row_one_top) << c.mode << " " << c.content;
    EXPECT_EQ(rows.row_two_top, c.rows.row_two_top) << c.mode << " " << c.content;
    EXPECT_EQ(rows.row_height, c.rows.row_height) << c.mode << " " << c.content;
    EXPECT_EQ(rows.detail_top, c.rows.detail_top) << c.mode << " " << c.content;
    EXPECT_EQ(rows.client_height, c.rows.client_height) << c.mode << " " << c.content;
  }
  // Controls outside the two field rows answer 0, whether above them or below.
  EXPECT_EQ(RowOf(Control::GroupLabel), 1);
  EXPECT_EQ(RowOf(Control::DateLabel), 2);
  EXPECT_EQ(RowOf(Control::Search), 0);
  EXPECT_EQ(RowOf(Control::DetailView), 0);
}

TEST(WindowSizes, WidthsOfTheLayouts) {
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
  // A width of zero is how the layout table leaves a control out.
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
  // Top and height agree with row two of layout 1 in the row test above, 600 and 264, just as the
  // detail tops below match its 1200 and 1000.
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
  // insert().second is false for a repeated value, so a button with two tips fails here.
  for (const Tip& t : tips) EXPECT_TRUE(seen.insert(t.button).second);
  EXPECT_EQ(tips[3].text, "件数");
  // `lefts` is indexed by layout; the missing entry pairs with the zero-width Count box of layout
  // 2.
  EXPECT_FALSE(tips[3].lefts[2].has_value());
  EXPECT_EQ(tips[15].text, "ﾊﾝﾄﾞﾙ欄ｺﾋﾟｰ");
  EXPECT_EQ(tips[15].lefts[1], 3460);
}

}  // namespace
}  // namespace vorn::mainwin
