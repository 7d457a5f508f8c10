// The colour dialog: colours the main window's elements, live, and stores the sixteen
// colours on "OK". The close box keeps the colours shown and writes nothing.
#pragma once

#include "lists/color_settings.h"
#include "platform/prompter.h"
#include "tools/app_state.h"
#include "tools/qt_window_placement.h"

class QPushButton;

namespace vorn::lists {

class ColorDialog final : public tools::SmallDialog {
 public:
  ColorDialog(mainwin::ColoredWindow& window, tools::AppState& state, platform::Prompter& prompter,
              QWidget* parent = nullptr);

 private:
  void ChooseElement(int element);

  ColorSettings form_;
  QPushButton* color_buttons_[kColorButtonCount];  // in ColorButton order
};

}  // namespace vorn::lists
