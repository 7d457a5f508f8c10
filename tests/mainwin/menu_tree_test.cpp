/*
 * Walks the main menus and then the size menu through one shared lambda, which checks that names
 * are unique across both sources and tallies the entries.
 */
#include "mainwin/menu_tree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorn::mainwin {
namespace {

TEST(MenuTree, EveryItemAndSeparatorOnce) {
  std::set<std::string> names;
  int items = 0;
  int separators = 0;
  // An index of zero or more becomes part of the name, as in mnuFORMSIZE(2), so array members stay
  // distinct. Entries with only a submenu join neither tally.
  auto count = [&](const MenuEntry& e) {
    std::string name(e.name);
    if (e.index >= 0) name += "(" + std::to_string(e.index) + ")";
    EXPECT_TRUE(names.insert(name).second) << name;
    if (e.command) ++items;
    if (!e.command && !e.submenu) ++separators;
  };
  for (const Menu& m : MainMenus()) {
    for (const MenuEntry& e : m.entries) count(e);
  }
  for (const MenuEntry& e : SizeMenuEntries()) count(e);
  EXPECT_EQ(items, 38);
  EXPECT_EQ(separators, 15);  // mnuFILEVER0-4, mnuEDITVER1-5, mnuSETVER2/3, mnuSETVET1, mnuVERHELP1/2
  EXPECT_TRUE(names.count("mnuSETVET1"));
  EXPECT_TRUE(names.count("mnuFORMSIZE(2)"));
}

}  // namespace
}  // namespace vorn::mainwin
