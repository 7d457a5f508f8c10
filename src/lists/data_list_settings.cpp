/*
 * Turns a font choice into a point size with matching column widths, and pairs each list column
 * with its settings key. Stored choices pass through FontChoiceOf first: 0 and 1 stand, while 5 or
 * -1 become 2, which keeps the preset index in range.
 */
#include "lists/data_list_settings.h"

#include <algorithm>

namespace vorn::lists {
namespace {

namespace keys = ledger::keys;

constexpr std::array<FontPreset, kFontPresetCount> kPresets{{
    {12, {590, 320, 1100, 2550, 3250, 2450}},
    {9.75, {480, 300, 900, 2050, 2650, 1950}},
    {7.6, {360, 230, 700, 1600, 2000, 1500}},
}};

constexpr std::array<const ledger::IntKey*, kListColumns> kWidthKeys{
    &keys::DataListCol0, &keys::DataListCol1, &keys::DataListCol2,
    &keys::DataListCol3, &keys::DataListCol4, &keys::DataListCol5};

}  // namespace

const FontPreset& FontPresetOf(int choice) {
  return kPresets[static_cast<size_t>(FontChoiceOf(choice))];
}

int FontChoiceOf(int stored) { return stored == 0 || stored == 1 ? stored : 2; }

const ledger::IntKey& ColumnWidthKey(int column) { return *kWidthKeys[static_cast<size_t>(column)]; }

ColumnWidths ReadColumnWidths(const ledger::Settings& settings) {
  // Column 0 alone decides: while its key reads as the default, the other five keys are not looked
  // at.
  if (settings.Read(keys::DataListCol0) == keys::DataListCol0.default_value) {
    return kPresets[0].widths;
  }
  ColumnWidths widths{};
  for (int n = 0; n < kListColumns; ++n) {
    widths[static_cast<size_t>(n)] = settings.Read(ColumnWidthKey(n));
  }
  return widths;
}

ColumnWidths StoredColumnWidths(ColumnWidths widths) {
  for (int& w : widths) w = std::max(w, 1);
  return widths;
}

}  // namespace vorn::lists
