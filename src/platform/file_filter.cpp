/*
 * Rewrites a dialog filter by cutting it at the bars and turning each caption and pattern pair
 * into one Qt entry.
 */
#include "platform/file_filter.h"

#include <vector>

#include "text/byte_text.h"

namespace vorn::platform {
namespace {

// The parts are views into `s`, which must outlive them. Empty parts are kept, so captions and
// patterns stay paired by position.
std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(separator, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos
                                                                  : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::string_view CaptionWithoutPatterns(std::string_view caption) {
  caption = text::Trim(caption);
  if (!caption.empty() && caption.back() == ')') {
    size_t open = caption.rfind('(');
    if (open != std::string_view::npos) caption = text::TrimRight(caption.substr(0, open));
  }
  return caption;
}

std::string QtPatterns(std::string_view patterns) {
  std::string out;
  for (std::string_view p : Split(patterns, ';')) {
    p = text::Trim(p);
    if (p.empty()) continue;
    if (!out.empty()) out += ' ';
    out += p == "*.*" ? std::string_view("*") : p;
  }
  // A list with nothing but blanks and semicolons matches all names.
  return out.empty() ? "*" : out;
}

}  // namespace

std::string ToQtFileFilter(std::string_view old_filter) {
  std::vector<std::string_view> parts = Split(old_filter, '|');
  std::string out;
  // A last caption without a pattern part is dropped: "A|*.txt|B" gives just "A (*.txt)".
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (!out.empty()) out += ";;";
    std::string_view caption = CaptionWithoutPatterns(parts[i]);
    std::string patterns = QtPatterns(parts[i + 1]);
    // Without a caption the patterns stand alone, with no parentheses.
    out += caption.empty() ? patterns : std::string(caption) + " (" + patterns + ")";
  }
  return out;
}

}  // namespace vorn::platform
