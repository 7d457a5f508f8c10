/*
 * Finds the widget for a RunWindow value and passes enabling and topmost changes on to it. The
 * data list is asked for through its callback at each call, and a window that isn't there is
 * silently skipped.
 */
#include "tools/qt_capture_file_command.h"

#include "platform/qt_window_geometry.h"

namespace vorn::tools {

QWidget* QtRunWindows::Widget(RunWindow window) const {
  switch (window) {
    case RunWindow::Main: return main_;
    case RunWindow::CaptureList: return capture_list_;
    case RunWindow::DataList: return data_list_ ? data_list_() : nullptr;
  }
  return nullptr;
}

bool QtRunWindows::IsOpen(RunWindow window) const {
  const QWidget* w = Widget(window);
  return w && w->isVisible();
}

void QtRunWindows::SetEnabled(RunWindow window, bool enabled) {
  if (QWidget* w = Widget(window)) w->setEnabled(enabled);
}

void QtRunWindows::SetTopmost(RunWindow window, bool on) {
  if (QWidget* w = Widget(window)) platform::SetTopmost(*w, on);
}

}  // namespace vorn::tools
