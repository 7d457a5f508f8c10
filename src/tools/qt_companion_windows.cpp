/*
 * Follows the registered windows through an event filter and writes each one's open flag into the
 * shared WindowFlags as it is shown or hidden. Closing and topmost changes go by actual visibility
 * through OpenWindow, not by those flags. The RunWindows methods work on the same registrations,
 * with the main window added.
 */
#include "tools/qt_companion_windows.h"

#include <QEvent>

#include "platform/qt_window_geometry.h"

namespace vorn::tools {
namespace {

size_t Slot(Companion which) { return static_cast<size_t>(which); }

}  // namespace

// The flags are held by reference and must outlive this object.
CompanionWindows::CompanionWindows(QWidget& main, WindowFlags& flags)
    : main_(&main), flags_(flags) {}

bool& CompanionWindows::Flag(Companion which) {
  switch (which) {
    case Companion::DataList: return flags_.ListWindowOpen;
    case Companion::CaptureList: return flags_.CaptureListOpen;
    case Companion::OnlineList: return flags_.OnlineListOpen;
  }
  return flags_.ListWindowOpen;
}

// Flags change only on events after this call; a window already showing leaves its flag untouched
// until its next show or hide.
void CompanionWindows::Register(Companion which, QWidget& window) {
  windows_[Slot(which)] = &window;
  window.installEventFilter(this);
}

bool CompanionWindows::eventFilter(QObject* watched, QEvent* event) {
  // The window system's own show and hide events come with minimising and restoring.
  const bool shown = event->type() == QEvent::Show && !event->spontaneous();
  // Closing a visible window hides it, so a hide by the program counts as closed.
  const bool closed = event->type() == QEvent::Hide && !event->spontaneous();
  if (shown || closed) {
    for (int k = 0; k < kCompanionCount; ++k) {
      if (windows_[static_cast<size_t>(k)] == watched) Flag(static_cast<Companion>(k)) = shown;
    }
  }
  // The base filter returns false, so the window still receives the event.
  return QObject::eventFilter(watched, event);
}

bool CompanionWindows::IsOpen(Companion which) const { return OpenWindow(which) != nullptr; }

QWidget* CompanionWindows::OpenWindow(Companion which) const {
  // The QPointer turns null when its window is deleted, so a destroyed companion counts as not
  // open.
  QWidget* window = windows_[Slot(which)];
  return window && window->isVisible() ? window : nullptr;
}

void CompanionWindows::CloseAll() {
  for (int k = 0; k < kCompanionCount; ++k) {
    if (QWidget* window = OpenWindow(static_cast<Companion>(k))) window->close();
  }
}

void CompanionWindows::SetTopmost(bool on) {
  for (int k = 0; k < kCompanionCount; ++k) {
    if (QWidget* window = OpenWindow(static_cast<Companion>(k))) platform::SetTopmost(*window, on);
  }
}

// The main window is returned even while hidden, the lists only while visible. No value leads to
// the online list, so only CloseAll and the SetTopmost for all companions reach it.
QWidget* CompanionWindows::Widget(RunWindow window) const {
  switch (window) {
    case RunWindow::Main: return main_;
    case RunWindow::CaptureList: return OpenWindow(Companion::CaptureList);
    case RunWindow::DataList: return OpenWindow(Companion::DataList);
  }
  return nullptr;
}

bool CompanionWindows::IsOpen(RunWindow window) const {
  const QWidget* w = Widget(window);
  return w && w->isVisible();
}

void CompanionWindows::SetEnabled(RunWindow window, bool enabled) {
  if (QWidget* w = Widget(window)) w->setEnabled(enabled);
}

void CompanionWindows::SetTopmost(RunWindow window, bool on) {
  if (QWidget* w = Widget(window)) platform::SetTopmost(*w, on);
}

}  // namespace vorn::tools
