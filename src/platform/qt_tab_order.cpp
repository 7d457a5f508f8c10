/*
 * Links widgets pairwise into a tab chain and, for option groups, passes keyboard focus on to the
 * checked option through an event filter.
 */
#include "platform/qt_tab_order.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QWidget>

namespace vorn::platform {
namespace {

class CheckedOptionTakesTab final : public QObject {
 public:
  CheckedOptionTakesTab(std::vector<QAbstractButton*> options, QObject* parent)
      : QObject(parent), options_(std::move(options)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return false;
    for (QAbstractButton* option : options_) {
      // The checked option gets a Tab focus event of its own from setFocus(); `option != watched`
      // keeps that one from being redirected again.
      if (option->isChecked() && option != watched && option->isEnabled()) {
        option->setFocus(reason);
        return false;
      }
    }
    return false;
  }

 private:
  std::vector<QAbstractButton*> options_;
};

}  // namespace

void SetTabOrder(const std::vector<QWidget*>& chain) {
  QWidget* previous = nullptr;
  for (QWidget* widget : chain) {
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

void TabToCheckedOption(const std::vector<QAbstractButton*>& options) {
  if (options.empty()) return;
  // Owned by the first option and shared by the whole group; it keeps plain pointers, so the
  // options must live equally long.
  auto* filter = new CheckedOptionTakesTab(options, options.front());
  for (QAbstractButton* option : options) option->installEventFilter(filter);
}

}  // namespace vorn::platform
