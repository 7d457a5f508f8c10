// The memo search dialog: asks the main window's memo search for its text. On return
// MemoSearchText holds the trimmed text (cp932), or "" when the user cancelled.
#pragma once

#include "lists/search_text_dialog.h"
#include "tools/app_state.h"

namespace vorn::lists {

class MemoSearchDialog final : public SearchTextDialog {
 public:
  MemoSearchDialog(tools::AppState& state, platform::Prompter& prompter, QWidget* parent = nullptr);

  // "ｷｬﾝｾﾙ", Escape and the close box: no search.
  void reject() override;

 private:
  void Confirm() override;

  tools::AppState& state_;
};

}  // namespace vorn::lists
