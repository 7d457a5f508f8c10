// The list window's font sizes and column widths: the three presets of its font size menu,
// the widths saved at close and read at open.
#pragma once

#include <array>

#include "ledger/settings.h"
#include "lists/list_rows.h"

namespace vorn::lists {

using ColumnWidths = std::array<int, kListColumns>;  // twips

struct FontPreset {
  double points;
  ColumnWidths widths;
};

inline constexpr int kFontPresetCount = 3;  // "大きい", "まあまあ", "小さい"

// Preset 0, 1 or 2.
const FontPreset& FontPresetOf(int choice);
// The choice a stored DataListFontSize stands for: 0 and 1 as they are, anything else 2.
int FontChoiceOf(int stored);

// The saved widths; when none were ever saved (DataListCol-0 absent) those of preset 0,
// whatever the font size.
ColumnWidths ReadColumnWidths(const ledger::Settings& settings);
// The widths as they are stored: a width that is not positive becomes 1.
ColumnWidths StoredColumnWidths(ColumnWidths widths);
// The key of column n.
const ledger::IntKey& ColumnWidthKey(int column);

}  // namespace vorn::lists
