// The three layouts of the main window ("標準", "ミニ", "もっとミニ") and the tip panel's
// texts and places, as data. Lengths are twips.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vorn::mainwin {

inline constexpr int kSizeModeCount = 3;
inline constexpr int kDetailViewExtraHeight = 3100;
inline constexpr int kDetailViewMargin = 200;  // the detail view is this much narrower

// The controls the layouts place. The picture buttons come in the order the tip tick
// compares them.
enum class Control {
  Exit, Detail, List, Count,
  Search, ImportId,
  Register, ImportHandle,
  Delete, NextGroup,
  ClearAll, ClearId, ClearHandle, ClearMemo,
  CopyId, CopyHandle, SendId, Link,
  IdField, HandleField, GroupLabel, MemoField, DateLabel, DetailView,
};
inline constexpr int kControlCount = static_cast<int>(Control::DetailView) + 1;

// The row of fields a control stands in (1: ID, handle and group; 2: memo and date), 0 for
// the toolbar and the detail view.
int RowOf(Control control);

struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct SizeLayout {
  std::array<std::string_view, 4> menu_titles;  // ﾌｧｲﾙ, 編集, 設定, ﾍﾙﾌﾟ
  int width;
  double field_font;           // the ID, handle and memo fields
  std::array<double, 3> field_button_fonts;  // "ID", "Han", "Gp"
  double group_font;           // the group symbol
  double date_font;            // the date
  double date_font_small_class;  // the date when FontClass is 12 or 16
  bool small_pictures;         // search, register, delete, detail
  // Every control's place; a width of 0 means hidden. The rows' heights are the least they
  // get (see PlaceRows); the detail view's height follows the window.
  std::array<Box, kControlCount> boxes;
};

const SizeLayout& LayoutOf(int size_mode);

// FontClass from the width and height of "H" in the window's font, in twips.
int FontClassOf(int width, int height);

// The rows of a layout in pixels, each as tall as the table says or as `content_height` if
// that is more, so that no text is clipped. Row two keeps the table's overlap with row one,
// the detail view its distance below row two, and the client area ends below row two by the
// gap between the toolbar and row one: the window is as tall as its contents, whatever the
// fonts measure.
struct RowPlaces {
  int row_one_top;
  int row_two_top;
  int row_height;
  int detail_top;
  int client_height;  // without the detail view
};
RowPlaces PlaceRows(const SizeLayout& layout, int content_height, double dpi);
double DateFontSize(const SizeLayout& layout, int font_class);

inline constexpr int kTipTop = 360;
inline constexpr int kRowOneTipTop[kSizeModeCount] = {720, 600, 600};

struct Tip {
  Control button;
  std::string_view text;
  std::array<std::optional<int>, kSizeModeCount> lefts;  // none: no tip in that layout
};

// The picture buttons with their tips, in the order the tip tick compares them.
const std::array<Tip, 18>& Tips();
// True for the three buttons of row 1, whose tip sits below the row.
bool IsRowOneButton(Control button);

}  // namespace vorn::mainwin
