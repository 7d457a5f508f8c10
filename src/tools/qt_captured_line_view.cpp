/*
 * Places rows by arithmetic alone: the vertical bar's value is the first shown row, and a row's y
 * is its distance from that row times RowHeight(). Painting, hit testing and selection all rest on
 * these two numbers, so a change to either must suit all three. updateGeometries keeps the bar
 * ranges in step with the model and the viewport, and it runs after rows are inserted or removed
 * and after a reset. Clicks leave through the two callbacks given at construction, either of which
 * may be empty.
 */
#include "tools/qt_captured_line_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "capture/capture_line.h"
#include "platform/qt_fonts.h"

namespace vorn::tools {
namespace {

constexpr double kListFontSize = 9;
// Room beside the text of a row, in pixels, as a list's items leave it.
constexpr int kTextMargin = 3;

}  // namespace

CapturedLineView::CapturedLineView(std::function<void(int row)> hand_over,
                                   std::function<void()> copy_handle, QWidget* parent)
    : QAbstractItemView(parent),
      hand_over_(std::move(hand_over)),
      copy_handle_(std::move(copy_handle)) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFont(platform::FixedColumnFont(kListFontSize));
  // The horizontal bar counts pixels and the vertical one counts rows; updateGeometries sets their
  // ranges in the same units.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
    if (hand_over_) hand_over_(at.row());
  });
}

void CapturedLineView::setModel(QAbstractItemModel* model) {
  QAbstractItemView::setModel(model);
  // Removals and resets change the row count without passing through rowsInserted, so the bar
  // ranges are refitted here; otherwise the bar could point past the last row.
  const auto refit = [this] {
    updateGeometries();
    viewport()->update();
  };
  connect(model, &QAbstractItemModel::rowsRemoved, this, refit);
  connect(model, &QAbstractItemModel::modelReset, this, refit);
  updateGeometries();
}

int CapturedLineView::RowHeight() const { return fontMetrics().height() + 2; }

int CapturedLineView::Rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }

int CapturedLineView::FirstShownRow() const { return verticalScrollBar()->value(); }

// A row cut off at the bottom isn't counted: 100 pixels with rows of 14 give 7. The minimum of 1
// keeps page moves and the page step from becoming zero in a very low viewport.
int CapturedLineView::RowsInSight() const {
  return std::max(1, viewport()->height() / RowHeight());
}

// The pitch is fixed, so the width of one digit times the characters of a line gives the width of
// every row without measuring texts.
int CapturedLineView::LineWidth() const {
  return fontMetrics().horizontalAdvance(QLatin1Char('0')) * capture::kCaptureLineWidth +
         2 * kTextMargin;
}

int CapturedLineView::horizontalOffset() const { return horizontalScrollBar()->value(); }

int CapturedLineView::verticalOffset() const { return FirstShownRow() * RowHeight(); }

// With row 10 on top and rows of 14 pixels, row 12 starts at y 28; rows scrolled off above get a
// negative y.
QRect CapturedLineView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != model()) return {};
  const int width = std::max(LineWidth(), viewport()->width());
  return {-horizontalOffset(), (index.row() - FirstShownRow()) * RowHeight(), width, RowHeight()};
}

QModelIndex CapturedLineView::indexAt(const QPoint& point) const {
  // Integer division rounds towards zero, so a point just above the viewport would otherwise hit
  // the top row.
  if (point.y() < 0) return {};
  const int row = FirstShownRow() + point.y() / RowHeight();
  if (row >= Rows() || point.x() + horizontalOffset() >= std::max(LineWidth(), viewport()->width())) {
    return {};
  }
  return model()->index(row, 0, rootIndex());
}

void CapturedLineView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int row = index.row();
  const int first = FirstShownRow();
  const int sight = RowsInSight();
  QScrollBar& bar = *verticalScrollBar();
  switch (hint) {
    case PositionAtTop: bar.setValue(row); break;
    // With 7 rows in sight, row 20 at the bottom needs row 14 on top. The bar itself limits values
    // outside its range.
    case PositionAtBottom: bar.setValue(row - sight + 1); break;
    case PositionAtCenter: bar.setValue(row - sight / 2); break;
    case EnsureVisible:
      if (row < first) bar.setValue(row);
      else if (row >= first + sight) bar.setValue(row - sight + 1);
      break;
  }
}

QModelIndex CapturedLineView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int rows = Rows();
  if (rows == 0) return {};
  const QModelIndex current = currentIndex();
  // Without a current row the move starts from row 0, so MoveDown then leads to row 1.
  int row = current.isValid() ? current.row() : 0;
  switch (action) {
    case MoveUp:
    case MovePrevious: row -= 1; break;
    case MoveDown:
    case MoveNext: row += 1; break;
    case MovePageUp: row -= RowsInSight(); break;
    case MovePageDown: row += RowsInSight(); break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = rows - 1; break;
    case MoveLeft:
    case MoveRight: break;
  }
  return model()->index(std::clamp(row, 0, rows - 1), 0, rootIndex());
}

// Only the vertical extent counts, as a row is selected whole. Edges above the viewport are taken
// as its top, and edges below the last row as that row.
void CapturedLineView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
  const int rows = Rows();
  if (rows == 0) return;
  const QRect r = rect.normalized();
  const int top = std::clamp(FirstShownRow() + std::max(r.top(), 0) / RowHeight(), 0, rows - 1);
  const int bottom = std::clamp(FirstShownRow() + std::max(r.bottom(), 0) / RowHeight(), 0, rows - 1);
  const QItemSelection selection(model()->index(top, 0, rootIndex()),
                                 model()->index(bottom, 0, rootIndex()));
  selectionModel()->select(selection, flags);
}

QRegion CapturedLineView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const int first = FirstShownRow();
  // One row more than fits whole, to take in the row cut off at the bottom; paintEvent does the
  // same.
  const int last = first + RowsInSight();
  for (const QItemSelectionRange& range : selection) {
    const int top = std::max(range.top(), first);
    const int bottom = std::min(range.bottom(), last);
    if (top > bottom) continue;
    region += QRect(0, (top - first) * RowHeight(), viewport()->width(),
                    (bottom - top + 1) * RowHeight());
  }
  return region;
}

void CapturedLineView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const int rows = Rows();
  const int first = FirstShownRow();
  const int last = std::min(rows - 1, first + RowsInSight());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QModelIndex current = currentIndex();
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = model()->index(row, 0, rootIndex());
    option.rect = visualRect(index);
    // The option is shared by all rows, so the state is set afresh for each; otherwise one row's
    // selection or focus would carry over to the next.
    option.state = QStyle::State_Enabled;
    if (!isEnabled()) option.state &= ~QStyle::State_Enabled;
    if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
    if (index == current && hasFocus()) option.state |= QStyle::State_HasFocus;
    itemDelegateForIndex(index)->paint(&painter, option, index);
  }
}

void CapturedLineView::updateGeometries() {
  QScrollBar& vertical = *verticalScrollBar();
  // With 100 rows and 7 in sight the highest value is 93, which shows rows 93 to 99.
  vertical.setRange(0, std::max(0, Rows() - RowsInSight()));
  vertical.setSingleStep(1);
  vertical.setPageStep(RowsInSight());
  QScrollBar& horizontal = *horizontalScrollBar();
  horizontal.setRange(0, std::max(0, LineWidth() - viewport()->width()));
  horizontal.setSingleStep(fontMetrics().horizontalAdvance(QLatin1Char('0')));
  horizontal.setPageStep(viewport()->width());
  QAbstractItemView::updateGeometries();
}

void CapturedLineView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
  // The range must grow before the delayed scroll, which can go no further than the bar's maximum.
  updateGeometries();
  viewport()->update();
  if (scroll_pending_) return;
  scroll_pending_ = true;
  // The zero timer fires once control is back in the event loop, so inserts made until then share
  // one scroll. The flag is cleared first, letting later inserts ask for another.
  QTimer::singleShot(0, this, [this] {
    scroll_pending_ = false;
    scrollToBottom();
  });
}

// The right button copies a handle; its presses and double clicks never reach the list, so
// the selection stays as it is.
void CapturedLineView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    if (copy_handle_) copy_handle_();
    return;
  }
  QAbstractItemView::mousePressEvent(event);
}

void CapturedLineView::mouseDoubleClickEvent(QMouseEvent* event) {
  // Handing this on could emit doubleClicked, and the row would be handed over by a right click.
  if (event->button() == Qt::RightButton) return;
  QAbstractItemView::mouseDoubleClickEvent(event);
}

}  // namespace vorn::tools
