// The grid of the list window as a table model: the header captions and the listed rows,
// replaced all at once by a listing.
#pragma once

#include <QAbstractTableModel>

#include "lists/list_rows.h"

namespace vorn::lists {

class DataListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  // One model reset for the whole listing.
  void SetRows(ListRows rows);
  const ListRows& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  ListRows rows_;
};

}  // namespace vorn::lists
