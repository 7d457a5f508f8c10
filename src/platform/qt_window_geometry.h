// Window placement on the desktop: the always-on-top band, the logical DPI that converts
// twips, and keeping a window on a screen.
#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace vorn::platform {

// Into or out of the always-on-top band without moving, sizing or activating the window.
void SetTopmost(QWidget& window, bool on);

// The logical DPI of the screen the window is on (the primary screen before it has one).
double LogicalDpi(const QWidget* window);

// `top_left` when a window of `size` there shows a usable part on some screen; otherwise
// the top-left corner of the primary screen's available area.
QPoint OnSomeScreen(QPoint top_left, QSize size);

}  // namespace vorn::platform
