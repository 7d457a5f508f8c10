/*
 * Adds a row of option buttons to the shared text dialog and hands the chosen option and the typed
 * text to `ConfirmKeywordSearch`. When that returns true the dialog closes and the result stays in
 * the shared state; otherwise it stays open for another try.
 */
#include "lists/keyword_search_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/qt_tab_order.h"
#include "platform/qt_text.h"

namespace vorn::lists {
namespace {

constexpr SearchTextNames kNames{"Vornbook ～リスト検索～", "labKENLIST1",
                                 "検索する文字列を入力してください。", "txtKENLIST", "cmdKENLIST"};
constexpr std::array<const char*, kKeywordOptionCount> kOptionCaptions{"ID", "ﾊﾝﾄﾞﾙ", "ﾒﾓ(小)",
                                                                       "DATE"};

}  // namespace

KeywordSearchDialog::KeywordSearchDialog(tools::AppState& state, platform::Prompter& prompter,
                                         platform::UiHooks& ui, QWidget* parent)
    : SearchTextDialog(state.options.TopWindowOn, prompter, kNames, parent), state_(state), ui_(ui) {
  auto* frame = new QGroupBox(platform::FromUtf8("対象データ"), this);
  frame->setObjectName("fraKENLIST");
  auto* row = new QHBoxLayout(frame);
  for (int k = 0; k < kKeywordOptionCount; ++k) {
    QRadioButton* option = new QRadioButton(platform::FromUtf8(kOptionCaptions[static_cast<size_t>(k)]), frame);
    option->setObjectName(QStringLiteral("optKENLI(%1)").arg(k));
    // A click on an option gives the focus back to the text box, so the user can go on typing.
    // `setChecked` below does not emit `clicked`, so the preset choice does not run this.
    connect(option, &QRadioButton::clicked, this, [this] { text_->setFocus(); });
    row->addWidget(option);
    options_[static_cast<size_t>(k)] = option;
  }
  options_[kKeywordOptionAtOpen]->setChecked(true);
  platform::TabToCheckedOption({options_.begin(), options_.end()});
  AddBelowTextBox(frame);
  // The option buttons must be in the frame by now, because the Tab order is built from the
  // frame's children.
  FixSize();
  text_->setFocus();
}

int KeywordSearchDialog::SelectedOption() const {
  for (int k = 0; k < kKeywordOptionCount; ++k) {
    if (options_[static_cast<size_t>(k)]->isChecked()) return k;
  }
  // Reached only if no button is checked; the constructor checks one.
  return kKeywordOptionAtOpen;
}

void KeywordSearchDialog::Confirm() {
  const std::optional<std::string> cp932 = TypedCp932();
  if (!cp932) return;
  if (ConfirmKeywordSearch(state_, SelectedOption(), *cp932, prompter_, ui_)) {
    accept();
  } else {
    text_->setFocus();
  }
}

void KeywordSearchDialog::reject() {
  // A question answered with Cancel leaves its count behind while the dialog stays open, so
  // closing has to clear it.
  state_.list.SearchHitCount = 0;
  SmallDialog::reject();
}

}  // namespace vorn::lists
