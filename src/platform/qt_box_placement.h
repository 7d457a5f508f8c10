// Where a message box or common dialog stands: over the window it is about, never over the
// part of that window the question concerns.
#pragma once

#include <QRect>
#include <QSize>
#include <optional>

class QAbstractItemView;
class QWidget;

namespace vorn::platform {

// The top-left corner of a box of `box` size raised over `owner` (frame, global
// coordinates): centred over the owner; when that would cover `uncovered`, below it, else
// beside it (right, then left), else above it; always inside `screen`.
QPoint BoxPosition(QSize box, const QRect& owner, const std::optional<QRect>& uncovered,
                   const QRect& screen);

// The window a box raised now belongs to: the open modal dialog, else the window that asked
// for the next box (TakeNextBox), else the active window, else `fallback`.
QWidget* BoxOwner(QWidget* fallback);

// The next box belongs to `window`, which has just been brought to the front: the window
// system may not have made it the active one yet.
void TakeNextBox(QWidget& window);

// A window whose boxes must leave part of it in sight (the row a question is about):
// the prompter asks it each time it places a box over it.
class BoxAvoidingWindow {
 public:
  virtual ~BoxAvoidingWindow() = default;
  // The area in global coordinates, or nothing when no box needs to avoid anything.
  virtual std::optional<QRect> AreaBoxesLeaveUncovered() const = 0;
};

// The current row of a list or grid, across its visible width, in global coordinates;
// nothing when no row is current or it is scrolled out of sight.
std::optional<QRect> CurrentRowArea(const QAbstractItemView& view);

}  // namespace vorn::platform
