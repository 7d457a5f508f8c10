// Byte-column text: every position is a 1-based byte column of cp932 text, as the log
// layouts and the record fields are defined.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vorn::text {

// The column tests run some thirty times for every line of a log, so they are inline.

// True when the text is at least `column` bytes long.
inline bool ColumnExists(std::string_view s, int column) {
  return column >= 1 && s.size() >= static_cast<size_t>(column);
}

// Columns from..to (inclusive); fewer bytes when the text is shorter, empty when it does not
// reach `from`.
inline std::string_view Columns(std::string_view s, int from, int to) {
  if (from < 1) from = 1;
  if (to < from || !ColumnExists(s, from)) return {};
  const size_t begin = static_cast<size_t>(from - 1);
  return s.substr(begin, static_cast<size_t>(to - from + 1));
}

// Columns from `from` to the end of the text.
inline std::string_view ColumnsFrom(std::string_view s, int from) {
  if (from < 1) from = 1;
  if (!ColumnExists(s, from)) return {};
  return s.substr(static_cast<size_t>(from - 1));
}

// True when the columns starting at `from` hold exactly `literal`. A text too short to hold
// the literal does not match.
inline bool ColumnsAre(std::string_view s, int from, std::string_view literal) {
  if (from < 1 || s.size() < static_cast<size_t>(from - 1) + literal.size()) return false;
  const char* at = s.data() + (from - 1);
  for (size_t i = 0; i < literal.size(); ++i) {
    if (at[i] != literal[i]) return false;
  }
  return true;
}

// True when column `column` exists and is the byte `c`.
inline bool ColumnIs(std::string_view s, int column, char c) {
  return ColumnExists(s, column) && s[static_cast<size_t>(column - 1)] == c;
}

// True when column `column` exists and is a half-width blank.
inline bool ColumnIsBlank(std::string_view s, int column) { return ColumnIs(s, column, ' '); }

// The negation that the log rules use: "not c" also holds when the column is missing.
inline bool ColumnIsNot(std::string_view s, int column, char c) { return !ColumnIs(s, column, c); }

// Half-width blanks removed at both ends (a full-width blank is kept).
inline std::string_view TrimLeft(std::string_view s) {
  size_t first = 0;
  while (first < s.size() && s[first] == ' ') ++first;
  return s.substr(first);
}
// Eight blanks at a time first: the fields of a log line and of an entry are padded with many.
inline std::string_view TrimRight(std::string_view s) {
  size_t end = s.size();
  while (end >= 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + end - 8, 8);
    if (word != 0x2020202020202020ULL) break;
    end -= 8;
  }
  while (end > 0 && s[end - 1] == ' ') --end;
  return s.substr(0, end);
}
inline std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

// The value in a field of `width` bytes: padded with blanks on the right, or cut to the
// width. A cut never leaves half a double-byte character; the orphaned lead byte becomes a
// blank.
std::string FixedField(std::string_view value, int width);

// The first `width` bytes of the value without half a double-byte character at the end (the
// half becomes a blank), no padding.
std::string CutBytes(std::string_view value, int width);

// True when the text holds a half-width or a full-width blank.
bool ContainsBlank(std::string_view cp932);

// True when the text holds a control byte: below 0x20, or 0x7F. No cp932 trail byte is one.
bool HasControlByte(std::string_view bytes);

// The text with each control byte but LF, TAB and the CR of a CR LF in caret notation ("^[" for
// ESC, "^?" for DEL), so that it shows as it stands and cannot steer a terminal.
std::string ControlsShown(std::string_view bytes);

// True when the text starts with a half-width or a full-width blank.
bool StartsWithBlank(std::string_view cp932);

// The ASCII letters in lower case, every other byte as it is (file names compare so).
std::string LowerAscii(std::string_view s);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace vorn::text
