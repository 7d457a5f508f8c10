#include "lists/qt_data_list_model.h"

#include <array>

#include "platform/qt_text.h"
#include "text/byte_text.h"

namespace vorn::lists {
namespace {

constexpr std::array<const char*, kListColumns> kCaptions{"", "Gp", "ＩＤ", "ハンドル", "メモ", "DATE"};

}  // namespace

void DataListModel::SetRows(ListRows rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int DataListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ShownRowCount(rows_);
}

int DataListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kListColumns;
}

// Cells are converted when they are painted, so a listing costs no conversion per row. The
// padding at the end shows nothing and must not make a cut text look longer than its cell.
QVariant DataListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const std::string cell = CellText(rows_, index.row() + 1, index.column());
  return platform::FromCp932(text::TrimRight(cell));
}

QVariant DataListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= kListColumns) {
    return {};
  }
  return platform::FromUtf8(kCaptions[static_cast<size_t>(section)]);
}

}  // namespace vorn::lists
