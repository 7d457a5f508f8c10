// Keyboard conventions every window of the program keeps, installed once on the application.
#pragma once

class QApplication;

namespace vorn::platform {

// Enter (or the keypad's Enter) on a focused push or tool button presses it, in dialogs and
// in the other windows alike; leaving a menu bar with Esc gives the focus back to the widget
// that had it before the menus.
void InstallKeyboardRules(QApplication& app);

}  // namespace vorn::platform
