// The rules of the colour settings of the main window: which colour each element and button
// reaches, the colour dialog with its cancel, the defaults, and the sixteen keys on "OK".
#pragma once

#include <optional>

#include "ledger/settings.h"
#include "mainwin/main_colors.h"
#include "platform/prompter.h"

namespace vorn::lists {

// The elements in the order of their option buttons: ID, handle, group, memo, date, detail
// pane, the window itself.
inline constexpr int kColorElementCount = 7;
// The colour buttons: background, text, button caption.
enum class ColorButton { Back = 0, Text = 1, Caption = 2 };
inline constexpr int kColorButtonCount = 3;

// The colour a button changes for an element, or nothing where the element has no such
// colour (the button is then disabled).
std::optional<mainwin::ColorSlot> ColorTargetOf(int element, ColorButton button);

class ColorSettings {
 public:
  ColorSettings(mainwin::ColoredWindow& window, ledger::Settings& settings, platform::Prompter& prompter)
      : window_(window), settings_(settings), prompter_(prompter) {}

  int element() const { return element_; }
  void ChooseElement(int element) { element_ = element; }
  bool Enabled(ColorButton button) const { return ColorTargetOf(element_, button).has_value(); }

  // The colour dialog, preset to the target's colour: OK shows the chosen colour at once;
  // Cancel puts back the colour the target had when the button was pressed.
  void PressColorButton(ColorButton button);
  // Every colour to its default at once; nothing is written.
  void ApplyDefaults();
  // Writes the sixteen colours of the window in their key order, in one rewrite of the file;
  // false when it could not be written (told through the settings' failure report).
  bool Ok();

 private:
  void SetColor(mainwin::ColorSlot slot, platform::ColorValue value);

  mainwin::ColoredWindow& window_;
  ledger::Settings& settings_;
  platform::Prompter& prompter_;
  int element_ = 0;
};

}  // namespace vorn::lists
