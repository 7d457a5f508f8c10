// Window placement on the desktop: the always-on-top band, the logical DPI that converts
// twips, and keeping a window on a screen.
#pragma once

#include <QPoint>
#include <QRect>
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

// The frame moved, and made smaller only where it does not fit, to lie inside `area`.
QRect KeptInside(const QRect& frame, const QRect& area);

// Moves (and if need be shrinks) the window so that its frame lies inside the available
// area of its screen.
void KeepInsideScreen(QWidget& window);

}  // namespace vorn::platform
