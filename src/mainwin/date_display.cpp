#include "mainwin/date_display.h"

#include <array>

#include "text/byte_text.h"

namespace vorn::mainwin {
namespace {

struct BlankPart {
  int from;
  std::string_view blank;
  std::string_view shown;
};

// Year, month, day and the whole time, as columns of the 19-byte stamp.
constexpr std::array<BlankPart, 4> kBlankParts = {{
    {1, "    ", "****"},
    {6, "  ", "**"},
    {9, "  ", "**"},
    {12, "  :  :  ", "**:**:**"},
}};

}  // namespace

std::string DateDisplay(std::string_view date) {
  std::string shown(date);
  for (const auto& part : kBlankParts) {
    if (text::ColumnsAre(date, part.from, part.blank)) {
      shown.replace(static_cast<size_t>(part.from - 1), part.shown.size(), part.shown);
    }
  }
  return shown;
}

}  // namespace vorn::mainwin
