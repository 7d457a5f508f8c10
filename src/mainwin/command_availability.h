// Which commands of the main window may run, from which of the three fields hold text.
#pragma once

#include "mainwin/command_ids.h"

namespace vorn::mainwin {

// A field counts as filled when its text is not empty.
struct FilledFields {
  bool id = false;
  bool handle = false;
  bool memo = false;
};

// The commands the table does not name are always available.
bool IsAvailable(Command command, FilledFields fields);

}  // namespace vorn::mainwin
