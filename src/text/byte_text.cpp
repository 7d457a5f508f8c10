/*
 * Cuts, pads and scans cp932 text by byte count. FixedField pads what CutBytes returns, so both
 * treat a split character alike. The functions keep no state and return new strings or plain
 * answers.
 */
#include "text/byte_text.h"

#include "text/cp932.h"

namespace vorn::text {

std::string CutBytes(std::string_view value, int width) {
  if (width <= 0) return {};
  if (value.size() <= static_cast<size_t>(width)) return std::string(value);
  std::string out(value.substr(0, static_cast<size_t>(width)));
  // The test reads the whole value, not the cut: bytes 41 42 81 40 at width 3 leave a lone 81,
  // which becomes a blank, giving "AB ".
  if (EndsInsideDoubleByte(value, static_cast<size_t>(width))) out.back() = ' ';
  return out;
}

std::string FixedField(std::string_view value, int width) {
  std::string out = CutBytes(value, width);
  out.resize(static_cast<size_t>(width < 0 ? 0 : width), ' ');
  return out;
}

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed and pass as
// controls.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

bool HasControlByte(std::string_view bytes) {
  for (char c : bytes) {
    if (IsControl(c)) return true;
  }
  return false;
}

std::string ControlsShown(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const bool line_end = c == '\n' || (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n');
    if (!IsControl(c) || line_end || c == '\t') {
      out.push_back(c);
    } else {
      out.push_back('^');
      // ESC, 0x1B, plus 0x40 gives 0x5B, "[".
      out.push_back(c == 0x7F ? '?' : static_cast<char>(c + 0x40));
    }
  }
  return out;
}

bool ContainsBlank(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ' ') return true;
    if (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
      if (s.substr(i, 2) == kFullWidthBlank) return true;
      // Skips the trail byte: in 83 81 40 the 81 must not pair with 40 as a full-width blank.
      ++i;
    }
  }
  return false;
}

bool StartsWithBlank(std::string_view s) {
  return (!s.empty() && s[0] == ' ') || s.starts_with(kFullWidthBlank);
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && LowerAscii(a) == LowerAscii(b);
}

}  // namespace vorn::text
