#include "platform/qt_keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <map>

namespace vorn::platform {
namespace {

bool IsPlainKey(const QKeyEvent& key) {
  return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !key.isAutoRepeat();
}

bool IsEnter(const QKeyEvent& key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

class KeyboardRules final : public QObject {
 public:
  explicit KeyboardRules(QApplication& app) : QObject(&app) {
    connect(&app, &QApplication::focusChanged, this, &KeyboardRules::NoteFocus);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!IsPlainKey(key)) return false;
    if (IsEnter(key)) return PressButton(watched);
    if (key.key() == Qt::Key_Escape) {
      if (auto* bar = qobject_cast<QMenuBar*>(watched)) {
        // The menu bar ends its keyboard mode on this key; then the focus goes back.
        QTimer::singleShot(0, this, [this, bar = QPointer<QMenuBar>(bar)] { GiveFocusBack(bar); });
      }
    }
    return false;
  }

 private:
  // Enter on a focused push or tool button presses it, in dialogs and other windows alike.
  static bool PressButton(QObject* watched) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    const bool pressable = qobject_cast<QPushButton*>(watched) || qobject_cast<QToolButton*>(watched);
    if (!button || !pressable || !button->isEnabled() || !button->hasFocus()) return false;
    button->click();
    return true;
  }

  // The widget each menu bar took the focus from. The menu bar itself forgets it when a
  // second menu is opened by its access key while the first one's title is still lit.
  void NoteFocus(QWidget* old, QWidget* now) {
    auto* bar = qobject_cast<QMenuBar*>(now);
    if (!bar || !old || qobject_cast<QMenuBar*>(old) || qobject_cast<QMenu*>(old)) return;
    if (!before_menu_.contains(bar)) {
      connect(bar, &QObject::destroyed, this, [this, bar] { before_menu_.erase(bar); });
    }
    before_menu_[bar] = old;
  }

  void GiveFocusBack(QMenuBar* bar) {
    if (!bar || QApplication::focusWidget() != bar || QApplication::activePopupWidget()) return;
    const auto it = before_menu_.find(bar);
    QWidget* back = it == before_menu_.end() ? nullptr : it->second.data();
    if (back && back->isVisible() && back->isEnabled()) back->setFocus(Qt::PopupFocusReason);
  }

  std::map<QMenuBar*, QPointer<QWidget>> before_menu_;
};

}  // namespace

void InstallKeyboardRules(QApplication& app) { app.installEventFilter(new KeyboardRules(app)); }

}  // namespace vorn::platform
