#include "lists/search_text_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ledger/detail_text.h"
#include "platform/qt_button_row.h"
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
  text_->installEventFilter(this);
  const platform::ButtonRow buttons = platform::OkCancelRow(*this, names.buttons);
  for (QPushButton* button : {buttons.ok, buttons.cancel}) button->setAutoDefault(false);
  connect(buttons.ok, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(buttons.cancel, &QPushButton::clicked, this, [this] { reject(); });

  layout_->addWidget(label);
  layout_->addWidget(text_);
  layout_->addLayout(buttons.layout);
}

void SearchTextDialog::AddBelowTextBox(QWidget* widget) {
  layout_->insertWidget(layout_->count() - 1, widget);
}

void SearchTextDialog::FixSize() { setFixedSize(sizeHint()); }

bool SearchTextDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return SmallDialog::eventFilter(watched, event);
}

std::optional<std::string> SearchTextDialog::TypedCp932() {
  const std::string typed = text_->text().toStdString();
  std::optional<std::string> cp932 = platform::ToCp932(text_->text());
  if (!cp932) {
    prompter_.Warn(messages::NoCp932Form(FirstCharWithoutCp932(typed).value_or(typed)));
    text_->setFocus();
  }
  return cp932;
}

}  // namespace vorn::lists
