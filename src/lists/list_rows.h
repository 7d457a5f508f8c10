// The rows of the list window's grid: what each row shows, kept as it was when listed (a
// deletion or a change in the main window does not refresh the grid).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ledger/id_record.h"

namespace vorn::lists {

// Columns: 0 the running row number, 1 "Gp", 2 "ＩＤ", 3 "ハンドル", 4 "メモ", 5 "DATE".
inline constexpr int kListColumns = 6;
inline constexpr int kIdColumn = 2;
inline constexpr int kHandleColumn = 3;
inline constexpr int kMemoColumn = 4;
inline constexpr int kDateColumn = 5;

// The longest text of each column in bytes, a single-byte column each: the row number (up to
// 1999), the two-byte group mark and the fields at their stored widths.
inline constexpr std::array<int, kListColumns> kColumnBytes{
    4, 2, ledger::kIdWidth, ledger::kHandleWidth, ledger::kMemoWidth, ledger::kDateWidth};

struct ListRow {
  std::string symbol;  // the group mark (cp932)
  ledger::IdRecord record;
};

using ListRows = std::vector<ListRow>;

// The rows the grid shows below its header: no listed rows still show one empty row.
inline int ShownRowCount(const ListRows& rows) {
  return rows.empty() ? 1 : static_cast<int>(rows.size());
}

// The text of cell (row 1.., column 0..5), the fields as stored with their padding (cp932);
// "" outside the listed rows.
std::string CellText(const ListRows& rows, int row, int column);

}  // namespace vorn::lists
