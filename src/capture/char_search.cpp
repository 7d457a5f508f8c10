#include "capture/char_search.h"

#include "text/cp932.h"

namespace vorn::capture {

std::optional<size_t> FindOnCharBoundary(std::string_view s, std::string_view literal) {
  if (literal.empty()) return 0;
  for (size_t i = 0; i + literal.size() <= s.size();) {
    if (s[i] == literal[0] && s.compare(i, literal.size(), literal) == 0) return i;
    i += text::IsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
  }
  return std::nullopt;
}

}  // namespace vorn::capture
