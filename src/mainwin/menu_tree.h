// The menu tree of the main window: every item and separator with its control name and its
// caption. Captions carry two access keys, "&" + letter and "&" + half-width katakana.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "mainwin/command_ids.h"

namespace vorn::mainwin {

struct MenuEntry {
  std::string_view name;        // control name, "mnuDATA"; separators "mnuFILEVER0"...
  int index;                    // control array index, -1 for a single control
  std::string_view caption;     // empty for a separator
  std::optional<Command> command;  // nothing for a separator and the size submenu
  bool submenu = false;         // mnuSIZE: its items are SizeMenuEntries()
};

struct Menu {
  std::string_view name;  // mnuFILE
  int title_index;        // into SizeLayout::menu_titles
  std::span<const MenuEntry> entries;
};

std::span<const Menu> MainMenus();

std::span<const MenuEntry> SizeMenuEntries();

}  // namespace vorn::mainwin
