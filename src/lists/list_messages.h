// Texts the list window and the keyword dialog share (UTF-8).
#pragma once

#include <string_view>

namespace vorn::lists {

// The last line of every notice about the 1999-row limit.
inline constexpr std::string_view kPrintingTakesMore =
    "（ただし、印刷をする場合は、画面表示と関係なく、2000件以上の印刷が可能です。）";

}  // namespace vorn::lists
