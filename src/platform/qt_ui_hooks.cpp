/*
 * Override cursors form a stack, so each BeginBusy() needs its own EndBusy().
 */
#include "platform/qt_ui_hooks.h"

#include <QApplication>
#include <QCursor>

namespace vorn::platform {
namespace {
constexpr qint64 kPumpIntervalMs = 20;
}

QtUiHooks::QtUiHooks() { since_pump_.start(); }

void QtUiHooks::BeginBusy() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

void QtUiHooks::EndBusy() { QApplication::restoreOverrideCursor(); }

void QtUiHooks::PumpEvents() {
  if (since_pump_.elapsed() < kPumpIntervalMs) return;
  QApplication::processEvents();
  // Restarted after the events have run, so time spent in their handlers does not shorten the next
  // interval.
  since_pump_.restart();
}

}  // namespace vorn::platform
