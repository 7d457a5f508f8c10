// The data file dialog: chooses the ledger data file among the program folder's "*.dat" files, or a
// new name, and switches the ledger to it on "OK".
#pragma once

#include "platform/prompter.h"
#include "platform/ui_hooks.h"
#include "tools/app_state.h"
#include "tools/qt_window_placement.h"

class QLineEdit;
class QListWidget;
class QRadioButton;

namespace vorn::lists {

class DataFileDialog final : public tools::SmallDialog {
 public:
  DataFileDialog(tools::AppState& state, platform::Prompter& prompter, platform::UiHooks& ui,
                 QWidget* parent = nullptr);

 private:
  void ChooseOption(int option);
  void Confirm();

  tools::AppState& state_;
  platform::Prompter& prompter_;
  platform::UiHooks& ui_;
  QRadioButton* options_[2];  // an existing file or a new name
  QLineEdit* name_;
  QListWidget* files_;        // the folder's "*.dat" files
};

}  // namespace vorn::lists
