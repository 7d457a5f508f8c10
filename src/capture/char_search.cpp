#include "capture/char_search.h"

#include "text/cp932.h"

namespace vorn::capture {

std::optional<size_t> FindOnCharBoundary(std::string_view s, std::string_view literal) {
  size_t char_start = 0;  // a character boundary at or after the hits checked so far
  for (size_t hit = s.find(literal); hit != std::string_view::npos; hit = s.find(literal, hit + 1)) {
    while (char_start < hit) {
      char_start += text::IsLeadByte(static_cast<unsigned char>(s[char_start])) ? 2 : 1;
    }
    if (char_start == hit) return hit;
  }
  return std::nullopt;
}

}  // namespace vorn::capture
