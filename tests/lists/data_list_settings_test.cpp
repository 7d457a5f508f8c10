/*
 * Tests how the data list gets its font size and column widths from the settings. Column 0
 * decides: without it the widths come from preset 0, and with it the saved ones are used.
 */
#include "lists/data_list_settings.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vorn::lists {
namespace {

namespace keys = ledger::keys;

TEST(DataListSettings, FontChoicesAndTheirPresets) {
  EXPECT_EQ(FontChoiceOf(0), 0);
  EXPECT_EQ(FontChoiceOf(1), 1);
  // Everything but 0 and 1 falls to the third choice, even a negative number.
  for (int other : {2, 3, -1}) EXPECT_EQ(FontChoiceOf(other), 2);
  EXPECT_EQ(FontPresetOf(0).points, 12);
  EXPECT_EQ(FontPresetOf(1).points, 9.75);
  EXPECT_EQ(FontPresetOf(2).points, 7.6);
  EXPECT_EQ(FontPresetOf(1).widths, (ColumnWidths{480, 300, 900, 2050, 2650, 1950}));
  EXPECT_EQ(FontPresetOf(7).widths, (ColumnWidths{360, 230, 700, 1600, 2000, 1500}));
}

TEST(DataListSettings, WithoutSavedWidthsPresetZeroWhateverTheFontSize) {
  testing::TempDir dir;
  ledger::Settings settings(dir / "VORN_E.INI");
  // Size 2 has narrower columns of its own, but the widths expected below are still the widest
  // set.
  settings.Write(keys::DataListFontSize, 2);
  settings.Write(keys::DataListCol3, 777);  // ignored without DataListCol-0
  EXPECT_EQ(ReadColumnWidths(settings), (ColumnWidths{590, 320, 1100, 2550, 3250, 2450}));
}

TEST(DataListSettings, SavedWidthsAreReadWith500ForMissingOnes) {
  testing::TempDir dir;
  ledger::Settings settings(dir / "VORN_E.INI");
  // Even a width of 1 marks the widths as saved.
  settings.Write(keys::DataListCol0, 1);
  settings.Write(keys::DataListCol2, 1234);
  EXPECT_EQ(ReadColumnWidths(settings), (ColumnWidths{1, 500, 1234, 500, 500, 500}));
}

TEST(DataListSettings, AWidthThatIsNotPositiveIsStoredAs1) {
  // Both 0 and -5 become 1; positive widths pass unchanged.
  EXPECT_EQ(StoredColumnWidths({0, -5, 1, 300, 0, 2}), (ColumnWidths{1, 1, 1, 300, 1, 2}));
  EXPECT_EQ(ColumnWidthKey(5).key, "DataListCol-5");
}

}  // namespace
}  // namespace vorn::lists
