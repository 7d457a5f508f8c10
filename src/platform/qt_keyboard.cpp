#include "platform/qt_keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace vorn::platform {
namespace {

bool IsPlainEnter(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier &&
         !key.isAutoRepeat();
}

class EnterPressesButtons final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !IsPlainEnter(*static_cast<QKeyEvent*>(event))) {
      return false;
    }
    auto* button = qobject_cast<QAbstractButton*>(watched);
    const bool pressable = qobject_cast<QPushButton*>(watched) || qobject_cast<QToolButton*>(watched);
    if (!button || !pressable || !button->isEnabled() || !button->hasFocus()) return false;
    button->click();
    return true;
  }
};

}  // namespace

void InstallKeyboardRules(QApplication& app) { app.installEventFilter(new EnterPressesButtons(&app)); }

}  // namespace vorn::platform
