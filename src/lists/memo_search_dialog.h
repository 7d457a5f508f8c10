// frmMEMOKEN: asks the main window's memo search for its text. On return MemoSearchText
// holds the trimmed text (cp932), or "" when the user cancelled.
#pragma once

#include "platform/prompter.h"
#include "tools/app_state.h"
#include "tools/qt_window_placement.h"

class QLineEdit;

namespace vorn::lists {

class MemoSearchDialog final : public tools::SmallDialog {
 public:
  MemoSearchDialog(tools::AppState& state, platform::Prompter& prompter, QWidget* parent = nullptr);

  // "ｷｬﾝｾﾙ", Escape and the close box: no search.
  void reject() override;

 protected:
  // Swallows Enter in the text box.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Confirm();

  tools::AppState& state_;
  platform::Prompter& prompter_;
  QLineEdit* text_;
};

}  // namespace vorn::lists
