/*
 * Holds the main window's geometry for each size mode and turns it into pixel rows. Place expands
 * a compact set of lefts and widths into one box per control, and kLayouts keeps the results,
 * indexed by size mode. LayoutOf hands out a layout, from which PlaceRows computes the vertical
 * positions for the actual dpi and content height. Positions in the tables are in twips, so they
 * must pass through TwipsToPixels before use on screen.
 */
#include "mainwin/window_sizes.h"

#include <algorithm>

#include "platform/twips.h"

namespace vorn::mainwin {
namespace {

constexpr int kToolbarHeight = 324;
// Leaves 36 twips below the toolbar; PlaceRows repeats this gap as the margin under row two.
constexpr int kRowOneTop = 360;
constexpr int kExitWidth = 340;       // the exit button keeps its place and size
constexpr int kSmallButtonWidth = 240;  // clear, copy and send buttons
constexpr int kFieldButtonWidth = 360;  // "ID", "Han", "Gp"

// The tables below fill this by position, with their line breaks following the declarations here.
// A member added or moved shifts every later value unless all three tables change with it.
struct Lefts {
  int id_button, id, id_width, han_button, han, han_width, gp_button, gp, gp_width;
  int memo, memo_width, date, date_width;
  int search, reg, del, detail, link, count, list;  // count 0: hidden
  int clear_all, clear_id, clear_handle, clear_memo, copy_id, copy_handle, send_id;
  int big_button_width, row_height, row_two_top, detail_top;
};

constexpr std::array<Box, kControlCount> Place(const Lefts& l) {
  // Zeroed first, so a control that is not placed below keeps an empty box.
  std::array<Box, kControlCount> b{};
  auto tool = [&](Control c, int left, int width) {
    b[static_cast<size_t>(c)] = {left, 0, width, kToolbarHeight};
  };
  auto row = [&](Control c, int left, int top, int width) {
    b[static_cast<size_t>(c)] = {left, top, width, l.row_height};
  };
  tool(Control::Exit, 100, kExitWidth);
  tool(Control::Search, l.search, l.big_button_width);
  tool(Control::Register, l.reg, l.big_button_width);
  tool(Control::Delete, l.del, l.big_button_width);
  tool(Control::Detail, l.detail, l.big_button_width);
  tool(Control::Link, l.link, l.big_button_width);
  // A left of 0 means the mode has no count button, and the box gets width 0 as well.
  tool(Control::Count, l.count, l.count ? l.big_button_width : 0);
  tool(Control::List, l.list, l.big_button_width);
  tool(Control::ClearAll, l.clear_all, kSmallButtonWidth);
  tool(Control::ClearId, l.clear_id, kSmallButtonWidth);
  tool(Control::ClearHandle, l.clear_handle, kSmallButtonWidth);
  tool(Control::ClearMemo, l.clear_memo, kSmallButtonWidth);
  tool(Control::CopyId, l.copy_id, kSmallButtonWidth);
  tool(Control::CopyHandle, l.copy_handle, kSmallButtonWidth);
  tool(Control::SendId, l.send_id, kSmallButtonWidth);
  row(Control::ImportId, l.id_button, kRowOneTop, kFieldButtonWidth);
  row(Control::IdField, l.id, kRowOneTop, l.id_width);
  row(Control::ImportHandle, l.han_button, kRowOneTop, kFieldButtonWidth);
  row(Control::HandleField, l.han, kRowOneTop, l.han_width);
  row(Control::NextGroup, l.gp_button, kRowOneTop, kFieldButtonWidth);
  row(Control::GroupLabel, l.gp, kRowOneTop, l.gp_width);
  row(Control::MemoField, l.memo, l.row_two_top, l.memo_width);
  row(Control::DateLabel, l.date, l.row_two_top, l.date_width);
  // Only left and top are fixed here; the zero width and height are not a usable size.
  b[static_cast<size_t>(Control::DetailView)] = {l.memo, l.detail_top, 0, 0};
  return b;
}

// A field reaches 12 twips into its right neighbour so that their borders coincide: the ID field
// ends at 460 + 1092 = 1552, and the next button starts at 1540.
constexpr Lefts kStandardLefts{100, 460, 1092, 1540, 1900, 2532, 4420, 4780, 372,
                               100, 3252, 3340, 1812,
                               460, 820, 1180, 1540, 1900, 2400, 2760,
                               3220, 3460, 3700, 3940, 4300, 4540, 4900,
                               372, 372, 720, 1200};
constexpr Lefts kMiniLefts{96, 456, 876, 1320, 1680, 2052, 3720, 4080, 550,
                           96, 2600, 2690, 1940,
                           480, 720, 960, 1200, 1440, 1900, 2140,
                           2640, 2880, 3120, 3360, 3720, 3960, 4320,
                           252, 264, 600, 1000};
// The 0 after 1432 is `count`, which hides that button in this mode.
constexpr Lefts kMoreMiniLefts{96, 456, 756, 1200, 1560, 1812, 3360, 3720, 252,
                               96, 2316, 2400, 1572,
                               464, 706, 948, 1190, 1432, 0, 1730,
                               2040, 2280, 2520, 2760, 3120, 3360, 3720,
                               252, 252, 600, 1000};

constexpr std::array<std::string_view, 4> kFullTitles{"ﾌｧｲﾙ(&F&ﾊ)", "編集(&E&ｲ)", "設定(&S&ﾄ)",
                                                      "ﾍﾙﾌﾟ(&H&ｸ)"};
constexpr std::array<std::string_view, 4> kShortTitles{"ﾌ(&F&ﾊ)", "編(&E&ｲ)", "設(&S&ﾄ)",
                                                       "ﾍ(&H&ｸ)"};

// The order is the size mode number: standard, mini, more mini. The three values of each tip
// follow the same order.
const std::array<SizeLayout, kSizeModeCount> kLayouts{{
    {kFullTitles, 5256, 12, {12, 9.6, 12}, 18, 9, 9.75, false,
     Place(kStandardLefts)},
    {kShortTitles, 4700, 9, {9, 9, 9}, 12, 9, 9, true,
     Place(kMiniLefts)},
    {kShortTitles, 4064, 7.8, {7.8, 7.8, 7.8}, 11, 7.7, 7.7, true,
     Place(kMoreMiniLefts)},
}};

using L = std::array<std::optional<int>, kSizeModeCount>;
// The array size is repeated in the return type of Tips(), so both change when a tip is added. The
// count tip has no value for the third mode, where its button is hidden.
const std::array<Tip, 18> kTips{{
    {Control::Exit, "終了", L{96, 96, 96}},
    {Control::Detail, "詳細ﾃﾞｰﾀ編集", L{1530, 1200, 1170}},
    {Control::List, "リスト", L{2780, 2150, 1750}},
    {Control::Count, "件数", L{2400, 1900, std::nullopt}},
    {Control::Search, "検索", L{480, 480, 470}},
    {Control::ImportId, "ID取込", L{100, 100, 100}},
    {Control::Register, "登録", L{820, 720, 712}},
    {Control::ImportHandle, "ﾊﾝﾄﾞﾙ取込", L{1540, 1320, 1200}},
    {Control::Delete, "削除", L{1180, 960, 956}},
    {Control::NextGroup, "ｸﾞﾙｰﾌﾟ選択", L{4180, 3620, 2980}},
    {Control::ClearAll, "全欄ｸﾘｱ", L{3220, 2640, 2000}},
    {Control::ClearId, "ID欄ｸﾘｱ", L{3460, 2880, 2300}},
    {Control::ClearHandle, "ﾊﾝﾄﾞﾙ欄ｸﾘｱ", L{3700, 3120, 2500}},
    {Control::ClearMemo, "メモ欄ｸﾘｱ", L{3940, 3360, 2750}},
    {Control::CopyId, "ID欄ｺﾋﾟｰ", L{4180, 3720, 3000}},
    {Control::CopyHandle, "ﾊﾝﾄﾞﾙ欄ｺﾋﾟｰ", L{4070, 3460, 2850}},
    {Control::SendId, "ID欄送出", L{4350, 3720, 3150}},
    {Control::Link, "Quolan連動", L{1900, 1450, 1428}},
}};

}  // namespace

const SizeLayout& LayoutOf(int size_mode) {
  // An unknown mode, such as -1, gets the standard layout instead of reading outside the table.
  if (size_mode < 0 || size_mode >= kSizeModeCount) size_mode = 0;
  return kLayouts[static_cast<size_t>(size_mode)];
}

// Only exact pairs match: 195 by 120 gives 12, but 196 by 120 already gives 24.
int FontClassOf(int width, int height) {
  if (width == 195 && height == 120) return 12;
  if (width == 270 && height == 165) return 16;
  if (width == 264 && height == 156) return 20;
  return 24;
}

int RowOf(Control control) {
  switch (control) {
    case Control::ImportId: case Control::IdField: case Control::ImportHandle:
    case Control::HandleField: case Control::NextGroup: case Control::GroupLabel:
      return 1;
    case Control::MemoField: case Control::DateLabel:
      return 2;
    // The detail view lands here together with the toolbar buttons, so 0 alone does not identify a
    // toolbar control.
    default:
      return 0;
  }
}

// Row two and everything below it move down when the content needs more height than the layout
// gives. Standard layout at 120 dpi (12 twips per pixel) with content height 35: row one starts at
// 30 and is 35 high instead of 31, row two starts at 30 + 35 - 1 = 64 and ends at 99, the detail
// view starts at 99 + 9 = 108, and the client height is 99 + 3 = 102.
RowPlaces PlaceRows(const SizeLayout& layout, int content_height, double dpi) {
  auto px = [dpi](int twips) { return platform::TwipsToPixels(twips, dpi); };
  const Box& toolbar = layout.boxes[static_cast<size_t>(Control::Search)];
  const Box& one = layout.boxes[static_cast<size_t>(Control::IdField)];
  const Box& two = layout.boxes[static_cast<size_t>(Control::MemoField)];
  const Box& detail = layout.boxes[static_cast<size_t>(Control::DetailView)];
  RowPlaces rows{};
  rows.row_one_top = px(one.top);
  rows.row_height = std::max(px(one.height), content_height);
  // The subtracted part is the overlap of the two rows in the table, 360 + 372 - 720 = 12 twips in
  // the standard layout, kept when the rows grow.
  rows.row_two_top = rows.row_one_top + rows.row_height - px(one.top + one.height - two.top);
  const int row_two_bottom = rows.row_two_top + rows.row_height;
  rows.detail_top = row_two_bottom + px(detail.top - (two.top + two.height));
  // Ends above detail_top, so the detail view's height is not included.
  rows.client_height = row_two_bottom + px(one.top - toolbar.height);
  return rows;
}

double DateFontSize(const SizeLayout& layout, int font_class) {
  // Takes a result of FontClassOf; classes 20 and 24 use the regular date font.
  return font_class == 12 || font_class == 16 ? layout.date_font_small_class : layout.date_font;
}

const std::array<Tip, 18>& Tips() { return kTips; }

// Narrower than RowOf returning 1, which also covers the ID and handle fields and the group label.
bool IsRowOneButton(Control button) {
  return button == Control::ImportId || button == Control::ImportHandle ||
         button == Control::NextGroup;
}

}  // namespace vorn::mainwin
