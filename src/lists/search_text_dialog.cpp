/*
 * Builds the common frame of the search dialogs and connects its buttons to virtual methods that
 * the derived class supplies. A derived constructor adds its own widgets and then calls `FixSize`,
 * which sets the Tab order and the size from what is there at that moment.
 */
#include "lists/search_text_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ledger/detail_text.h"
#include "platform/qt_tab_order.h"
#include "platform/qt_text.h"

namespace vorn::lists {

SearchTextDialog::SearchTextDialog(int top_window_on, platform::Prompter& prompter,
                                   const SearchTextNames& names, QWidget* parent)
    : SmallDialog(top_window_on, parent),
      prompter_(prompter),
      text_(new QLineEdit(this)),
      layout_(new QVBoxLayout(this)) {
  setWindowTitle(platform::FromUtf8(names.caption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* label = new QLabel(platform::FromUtf8(names.label_text), this);
  label->setObjectName(names.label);
  text_->setObjectName(names.text_box);
  buttons_ = platform::OkCancelRow(*this, names.buttons);
  // The lambda calls `Confirm` at the click, when the derived object is complete, so the pure
  // virtual is never called during construction.
  connect(buttons_.ok, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(buttons_.cancel, &QPushButton::clicked, this, [this] { reject(); });

  layout_->addWidget(label);
  layout_->addWidget(text_);
  layout_->addLayout(buttons_.layout);
}

void SearchTextDialog::AddBelowTextBox(QWidget* widget) {
  // The button row stays the last item. With label, text box and buttons the count is 3, so the
  // first widget goes in at index 2; a later one lands below it.
  layout_->insertWidget(layout_->count() - 1, widget);
  below_.push_back(widget);
}

void SearchTextDialog::FixSize() {
  std::vector<QWidget*> chain{text_};
  for (QWidget* widget : below_) {
    for (QWidget* child : widget->findChildren<QWidget*>()) {
      // Only children that accept Tab join the chain; the added widget itself does not.
      if (child->focusPolicy() & Qt::TabFocus) chain.push_back(child);
    }
  }
  chain.push_back(buttons_.ok);
  chain.push_back(buttons_.cancel);
  platform::SetTabOrder(chain);
  setFixedSize(sizeHint());
}

std::optional<std::string> SearchTextDialog::TypedCp932() {
  // Kept in UTF-8 for the warning, which names the first character that fails, or the whole text
  // if none is found.
  const std::string typed = text_->text().toStdString();
  std::optional<std::string> cp932 = platform::ToCp932(text_->text());
  if (!cp932) {
    prompter_.Warn(
        ledger::messages::NoCp932Form(ledger::FirstCharWithoutCp932(typed).value_or(typed)));
    text_->setFocus();
  }
  return cp932;
}

}  // namespace vorn::lists
