/*
 * Maps a position in the grid to the text of a listed row.
 */
#include "lists/list_rows.h"

namespace vorn::lists {

std::string CellText(const ListRows& rows, int row, int column) {
  // Rows count from 1, so row 1 reads `rows[0]`. The single row shown for an empty list ends here
  // too.
  if (row < 1 || row > static_cast<int>(rows.size())) return {};
  const ListRow& r = rows[static_cast<size_t>(row - 1)];
  switch (column) {
    case 0: return std::to_string(row);
    case 1: return r.symbol;
    case kIdColumn: return std::string(r.record.Id());
    case kHandleColumn: return std::string(r.record.Handle());
    case kMemoColumn: return std::string(r.record.Memo());
    case kDateColumn: return std::string(r.record.Date());
    default: return {};
  }
}

}  // namespace vorn::lists
