/*
 * Works out where a box goes and which window it belongs to. BoxPosition is pure geometry: it
 * tries the centre, then four places around the area to keep visible, which CurrentRowArea can
 * supply. TakeNextBox and BoxOwner share one remembered window, forgotten once BoxOwner has picked
 * it.
 */
#include "platform/qt_box_placement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace vorn::platform {
namespace {

constexpr int kGap = 4;  // pixels between a box and the area it leaves uncovered

QPoint KeptOnScreen(QPoint top_left, QSize box, const QRect& screen) {
  // QRect::right() is the last pixel inside, hence the + 1: a 400-wide box on a screen from 0 to
  // 1919 starts at 1520 at most. The max keeps the bounds in order for a box wider than the
  // screen.
  const int x = std::clamp(top_left.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - box.width()));
  const int y = std::clamp(top_left.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - box.height()));
  return {x, y};
}

}  // namespace

QPoint BoxPosition(QSize box, const QRect& owner, const std::optional<QRect>& uncovered,
                   const QRect& screen) {
  const QPoint centred = KeptOnScreen(
      owner.center() - QPoint(box.width() / 2, box.height() / 2) + QPoint(1, 1), box, screen);
  if (!uncovered || !QRect(centred, box).intersects(*uncovered)) return centred;
  const QRect& area = *uncovered;
  const QPoint candidates[] = {
      {centred.x(), area.bottom() + 1 + kGap},                 // below
      {area.right() + 1 + kGap, area.top()},                   // right
      {area.left() - kGap - box.width(), area.top()},          // left
      {centred.x(), area.top() - kGap - box.height()},         // above
  };
  for (const QPoint& c : candidates) {
    // Tested after clamping, since the screen edge may push a candidate back over the area.
    const QRect place(KeptOnScreen(c, box, screen), box);
    if (!place.intersects(area)) return place.topLeft();
  }
  return centred;
}

std::optional<QRect> CurrentRowArea(const QAbstractItemView& view) {
  const QModelIndex current = view.currentIndex();
  if (!current.isValid() || !view.isVisible()) return std::nullopt;
  const QRect cell = view.visualRect(current);
  const QWidget* viewport = view.viewport();
  const QRect row(0, cell.top(), viewport->width(), cell.height());
  // A partly visible row still counts, with its full height.
  if (cell.isEmpty() || !viewport->rect().intersects(row)) return std::nullopt;
  return QRect(viewport->mapToGlobal(row.topLeft()), row.size());
}

namespace {
// QPointer becomes null when the window is destroyed, so a remembered window never dangles.
QPointer<QWidget>& NextBoxOwner() {
  static QPointer<QWidget> owner;
  return owner;
}
}  // namespace

void TakeNextBox(QWidget& window) { NextBoxOwner() = &window; }

QWidget* BoxOwner(QWidget* fallback) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  // A hidden window is passed over but stays remembered.
  if (QWidget* asked = NextBoxOwner(); asked && asked->isVisible()) {
    NextBoxOwner() = nullptr;
    return asked;
  }
  if (QWidget* active = QApplication::activeWindow()) return active;
  return fallback;
}

}  // namespace vorn::platform
