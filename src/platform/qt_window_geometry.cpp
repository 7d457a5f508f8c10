#include "platform/qt_window_geometry.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace vorn::platform {
namespace {
// The part of a window that must lie on a screen for the user to reach it: enough of its
// top to grab it by the caption.
constexpr int kMinVisibleWidth = 48;
constexpr int kMinVisibleHeight = 16;
constexpr double kFallbackDpi = 96.0;
}  // namespace

void SetTopmost(QWidget& window, bool on) {
  Qt::WindowFlags flags = window.windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  if (flags == window.windowFlags()) return;
  QWindow* handle = window.windowHandle();
  if (!handle) {
    // Not created yet: the flag simply goes with the window when it is shown.
    window.setWindowFlags(flags);
    return;
  }
  // QWidget::setWindowFlags would recreate (hide, move, re-activate) the window; telling
  // the native window directly keeps its place, size and focus. The focus flag is left as
  // the window has it: an edit window must keep accepting focus.
  window.overrideWindowFlags(flags);
  handle->setFlags(flags);
}

double LogicalDpi(const QWidget* window) {
  QScreen* screen = window ? window->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : kFallbackDpi;
}

QRect KeptInside(const QRect& frame, const QRect& area) {
  const QSize size = frame.size().boundedTo(area.size());
  const int x = qBound(area.left(), frame.left(), area.right() + 1 - size.width());
  const int y = qBound(area.top(), frame.top(), area.bottom() + 1 - size.height());
  return {QPoint(x, y), size};
}

void KeepInsideScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen || !window.isVisible() || window.isMaximized() || window.isFullScreen()) return;
  const QRect frame = window.frameGeometry();
  const QRect inside = KeptInside(frame, screen->availableGeometry());
  if (inside == frame) return;
  if (inside.size() != frame.size()) window.resize(window.size() - (frame.size() - inside.size()));
  window.move(inside.topLeft());
}

QPoint OnSomeScreen(QPoint top_left, QSize size) {
  const QRect top_strip(top_left, QSize(size.width(), qMin(size.height(), 2 * kMinVisibleHeight)));
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect shared = top_strip.intersected(screen->availableGeometry());
    if (shared.width() >= qMin(kMinVisibleWidth, size.width()) &&
        shared.height() >= qMin(kMinVisibleHeight, size.height())) {
      return top_left;
    }
  }
  QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? primary->availableGeometry().topLeft() : QPoint(0, 0);
}

}  // namespace vorn::platform
