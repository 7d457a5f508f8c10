// The plus word dialog: the word that "＋送出" adds to a sent ID, its position and the blank
// between them.
#pragma once

#include "platform/prompter.h"
#include "tools/app_state.h"
#include "tools/qt_window_placement.h"

class QCheckBox;
class QRadioButton;

namespace vorn::mainwin {

class FieldEdit;

class PlusWordDialog final : public tools::SmallDialog {
 public:
  PlusWordDialog(tools::AppState& state, platform::Prompter& prompter, QWidget* parent = nullptr);

 private:
  void Confirm();

  tools::AppState& state_;
  FieldEdit* word_;
  QRadioButton* positions_[2];  // before or after the ID
  QCheckBox* blank_;           // a blank between word and ID
};

// Opens the dialog modally (the list window's settings menu); "OK" updates the options in
// memory and the settings file, "ｷｬﾝｾﾙ" leaves both.
void RunPlusWordDialog(tools::AppState& state, platform::Prompter& prompter, QWidget* parent);

}  // namespace vorn::mainwin
