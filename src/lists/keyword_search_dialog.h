// The list window's keyword search. It counts the records that hold the text in the chosen field
// and, when the user confirms, closes with ListKind, SearchText and SearchHitCount set for the list
// window; SearchHitCount 0 means nothing is to be listed.
#pragma once

#include <array>

#include "lists/keyword_search.h"
#include "lists/search_text_dialog.h"
#include "platform/ui_hooks.h"
#include "tools/app_state.h"

class QRadioButton;

namespace vorn::lists {

class KeywordSearchDialog final : public SearchTextDialog {
 public:
  KeywordSearchDialog(tools::AppState& state, platform::Prompter& prompter, platform::UiHooks& ui,
                      QWidget* parent = nullptr);

  // "ｷｬﾝｾﾙ", Escape and the close box: nothing to list.
  void reject() override;

 private:
  void Confirm() override;
  int SelectedOption() const;

  tools::AppState& state_;
  platform::UiHooks& ui_;
  std::array<QRadioButton*, kKeywordOptionCount> options_{};  // the field searched
};

}  // namespace vorn::lists
