/*
 * Checks field texts and applies byte-limited edits. LimitEdit works out what was inserted by
 * comparing the texts before and after, then keeps as much of it as the limit allows. It splits
 * UTF-8 into code points first, so no cut falls inside a character, while widths are counted in
 * cp932 bytes.
 */
#include "mainwin/field_rules.h"

#include <vector>

#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::mainwin {
namespace {

// The code points of a UTF-8 text, each as its bytes. A stray byte stands alone.
std::vector<std::string_view> CodePoints(std::string_view s) {
  std::vector<std::string_view> points;
  size_t i = 0;
  while (i < s.size()) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text is taken byte by byte, so joining the points
    // always gives back the input.
    if (i + length > s.size()) length = 1;
    points.push_back(s.substr(i, length));
    i += length;
  }
  return points;
}

std::string Join(const std::vector<std::string_view>& points, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) out += points[i];
  return out;
}

}  // namespace

// The blank test comes first, so a leading full-width blank gets the blank warning and not the
// half-width one.
std::optional<std::string_view> IdInputProblem(std::string_view id) {
  if (text::StartsWithBlank(id)) return messages::kIdLeadingBlank;
  if (text::HasDoubleByte(id)) return messages::kHalfWidthOnly;
  if (text::HasControlByte(id)) return messages::kNoControlCharacters;
  return std::nullopt;
}

std::optional<std::string_view> HandleInputProblem(std::string_view handle) {
  if (text::StartsWithBlank(handle)) return messages::kHandleLeadingBlank;
  return std::nullopt;
}

LimitedEdit LimitEdit(std::string_view before, std::string_view after, int byte_limit) {
  const std::vector<std::string_view> old_points = CodePoints(before);
  const std::vector<std::string_view> new_points = CodePoints(after);
  size_t prefix = 0;
  while (prefix < old_points.size() && prefix < new_points.size() &&
         old_points[prefix] == new_points[prefix]) {
    ++prefix;
  }
  size_t suffix = 0;
  // The suffix may not reach into the prefix. From "aa" to "aaa" the prefix is 2 and the suffix 0,
  // leaving the third "a" as the insertion; unbounded, the suffix would overlap it.
  while (suffix < old_points.size() - prefix && suffix < new_points.size() - prefix &&
         old_points[old_points.size() - 1 - suffix] == new_points[new_points.size() - 1 - suffix]) {
    ++suffix;
  }
  const size_t inserted_end = new_points.size() - suffix;
  const std::string head = Join(new_points, 0, prefix);
  const std::string tail = Join(new_points, inserted_end, new_points.size());

  const std::optional<std::string> inserted = text::Utf8ToCp932(Join(new_points, prefix, inserted_end));
  // The cursor goes to the end of the replaced stretch in the old text, just before the common
  // suffix.
  if (!inserted) return {std::string(before), old_points.size() - suffix, true};

  // The characters kept from the insertion: as many as fit, whole characters only.
  const size_t fixed_bytes = text::Utf8ToCp932Lossy(head).size() + text::Utf8ToCp932Lossy(tail).size();
  size_t kept = prefix;
  size_t bytes = fixed_bytes;
  // With limit 8, "xyz" typed into the middle of "abcdef" starts at 6 bytes, so "xy" is kept and
  // "z" dropped. If the surrounding text already exceeds the limit, nothing is inserted, but a
  // deletion still goes through because it has no insertion to measure.
  for (; kept < inserted_end; ++kept) {
    const size_t width = text::Utf8ToCp932Lossy(new_points[kept]).size();
    if (bytes + width > static_cast<size_t>(byte_limit)) break;
    bytes += width;
  }
  return {head + Join(new_points, prefix, kept) + tail, kept, false};
}

}  // namespace vorn::mainwin
