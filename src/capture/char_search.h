// Searching cp932 text character by character, so that a literal never matches across the
// halves of two double-byte characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vorn::capture {

// The byte offset of the first occurrence of `literal` that starts on a character boundary.
std::optional<size_t> FindOnCharBoundary(std::string_view s, std::string_view literal);

inline bool ContainsText(std::string_view s, std::string_view literal) {
  return FindOnCharBoundary(s, literal).has_value();
}

}  // namespace vorn::capture
