// Texts the list window and the keyword dialog share (UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace vorn::lists {

// The last line of every notice about the 1999-row limit.
inline constexpr std::string_view kPrintingTakesMore =
    "（ただし、印刷をする場合は、画面表示と関係なく、2000件以上の印刷が可能です。）";

// A list of the records of an empty data file.
inline std::string NothingToList(std::string_view data_file_name) {
  return std::string(data_file_name) + " にデータが存在しません。";
}

}  // namespace vorn::lists
