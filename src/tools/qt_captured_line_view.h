// The list view both lists of captured-entry lines (the capture list, the online list) show
// their lines in.
#pragma once

#include <QAbstractItemView>
#include <functional>

namespace vorn::tools {

// A read-only list of fixed-column lines of equal height. A row's place is worked out from
// its number and only the rows in sight are drawn, so a list of millions of lines costs the
// view nothing per line as it grows (a QListView lays out every row again whenever rows are
// inserted). A double click calls `hand_over` with the row, a press of the right button
// calls `copy_handle` and leaves the selection as it is, and a list that grows follows its
// newest line, scrolled once per burst of new lines. It scrolls by whole rows.
class CapturedLineView final : public QAbstractItemView {
  Q_OBJECT

 public:
  CapturedLineView(std::function<void(int row)> hand_over, std::function<void()> copy_handle,
                   QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  // The height of every row, in pixels.
  int RowHeight() const;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void paintEvent(QPaintEvent* event) override;
  void updateGeometries() override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int Rows() const;
  int FirstShownRow() const;
  int RowsInSight() const;  // whole rows the viewport holds, at least one
  int LineWidth() const;

  std::function<void(int row)> hand_over_;
  std::function<void()> copy_handle_;
  bool scroll_pending_ = false;
};

}  // namespace vorn::tools
