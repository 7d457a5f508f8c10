#include "lists/memo_search_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lists/detail_text.h"
#include "platform/qt_button_row.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::lists {
namespace {

constexpr std::string_view kEmptySearchText = "検索文字列が入力されていません。";

}  // namespace

MemoSearchDialog::MemoSearchDialog(tools::AppState& state, platform::Prompter& prompter,
                                   QWidget* parent)
    : SmallDialog(state.options.TopWindowOn, parent),
      state_(state),
      prompter_(prompter),
      text_(new QLineEdit(this)) {
  setWindowTitle("Vornbook ～メモ欄検索～");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* label = new QLabel("検索したい文字列を入力してください。", this);
  label->setObjectName("labMEMOKEN");
  text_->setObjectName("txtMEMOKEN");
  text_->installEventFilter(this);
  const platform::ButtonRow buttons = platform::OkCancelRow(*this, "cmdMEMOKEN");
  for (QPushButton* button : {buttons.ok, buttons.cancel}) button->setAutoDefault(false);
  connect(buttons.ok, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(buttons.cancel, &QPushButton::clicked, this, [this] { reject(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(text_);
  layout->addLayout(buttons.layout);
  setFixedSize(sizeHint());
}

bool MemoSearchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return SmallDialog::eventFilter(watched, event);
}

void MemoSearchDialog::Confirm() {
  const std::string typed = text_->text().toStdString();
  const auto cp932 = text::Utf8ToCp932(typed);
  if (!cp932) {
    prompter_.Warn(messages::NoCp932Form(FirstCharWithoutCp932(typed).value_or(typed)));
    text_->setFocus();
    return;
  }
  const std::string_view trimmed = text::Trim(*cp932);
  if (trimmed.empty()) {
    prompter_.Warn(kEmptySearchText);
    text_->setFocus();
    return;
  }
  state_.MemoSearchText = std::string(trimmed);
  accept();
}

void MemoSearchDialog::reject() {
  state_.MemoSearchText.clear();
  SmallDialog::reject();
}

}  // namespace vorn::lists
