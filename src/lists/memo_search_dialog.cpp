/*
 * Takes one search text from the user and leaves it trimmed in the shared state. An empty text
 * there stands for a cancelled dialog, so `Confirm` refuses blank input and keeps the dialog open.
 */
#include "lists/memo_search_dialog.h"

#include <QLineEdit>

#include "text/byte_text.h"

namespace vorn::lists {
namespace {

constexpr std::string_view kEmptySearchText = "検索文字列が入力されていません。";

constexpr SearchTextNames kNames{"Vornbook ～メモ欄検索～", "labMEMOKEN",
                                 "検索したい文字列を入力してください。", "txtMEMOKEN", "cmdMEMOKEN"};

}  // namespace

MemoSearchDialog::MemoSearchDialog(tools::AppState& state, platform::Prompter& prompter,
                                   QWidget* parent)
    : SearchTextDialog(state.options.TopWindowOn, prompter, kNames, parent), state_(state) {
  FixSize();
}

void MemoSearchDialog::Confirm() {
  const std::optional<std::string> cp932 = TypedCp932();
  if (!cp932) return;
  const std::string_view trimmed = text::Trim(*cp932);
  if (trimmed.empty()) {
    prompter_.Warn(kEmptySearchText);
    text_->setFocus();
    return;
  }
  // Copied into a string of its own, since `cp932` ends with this function.
  state_.MemoSearchText = std::string(trimmed);
  accept();
}

void MemoSearchDialog::reject() {
  // Without this a text from an earlier search would survive a cancel.
  state_.MemoSearchText.clear();
  SmallDialog::reject();
}

}  // namespace vorn::lists
