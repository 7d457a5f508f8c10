/*
 * Finds a cp932 literal in a line, passing over byte matches that begin inside a two-byte
 * character.
 */
#include "capture/char_search.h"

#include "text/cp932.h"

namespace vorn::capture {

std::optional<size_t> FindOnCharBoundary(std::string_view s, std::string_view literal) {
  for (size_t hit = s.find(literal); hit != std::string_view::npos; hit = s.find(literal, hit + 1)) {
    if (text::StartsCharacter(s, hit)) return hit;
  }
  return std::nullopt;
}

}  // namespace vorn::capture
