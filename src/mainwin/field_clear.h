// The clear routine of the edit strip, shared by the clear commands, the look-ups and the
// delete command.
#pragma once

#include "mainwin/edit_strip.h"

namespace vorn::mainwin {

inline constexpr int kClearAll = 0;
inline constexpr int kClearId = 1;
inline constexpr int kClearHandle = 2;
inline constexpr int kClearMemo = 3;

// 0 empties every field, the group and date displays and the detail view and sets the group
// to 0; 1 the ID; 2 the handle; anything else the memo.
void ClearFields(EditStrip& strip, int k);

}  // namespace vorn::mainwin
