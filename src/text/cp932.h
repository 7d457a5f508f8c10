// cp932 (Windows Shift_JIS) byte text and its conversion to and from UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::text {

// The full-width blank "　" in cp932.
inline constexpr std::string_view kFullWidthBlank = "\x81\x40";

// Lead bytes of cp932 double-byte characters, as a table: the reads of a cut character step
// back over runs of them, one look-up a byte.
inline constexpr auto kLeadBytes = [] {
  std::array<bool, 256> lead{};
  for (int c = 0x81; c <= 0x9F; ++c) lead[static_cast<size_t>(c)] = true;
  for (int c = 0xE0; c <= 0xFC; ++c) lead[static_cast<size_t>(c)] = true;
  return lead;
}();
constexpr bool IsLeadByte(unsigned char c) { return kLeadBytes[c]; }

// True when byte `pos` (at most s.size()) is where a character of the text starts, as a
// reading from the first byte finds it.
bool StartsCharacter(std::string_view s, size_t pos);

// True when the first `n` bytes of the text end with the lead byte of a double-byte
// character whose trail byte lies beyond them.
bool EndsInsideDoubleByte(std::string_view s, size_t n);

// The byte offset of the first occurrence of `literal` that starts on a character boundary,
// so that a literal never matches across the halves of a double-byte character.
std::optional<size_t> FindOnCharBoundary(std::string_view s, std::string_view literal);

inline bool ContainsText(std::string_view s, std::string_view literal) {
  return FindOnCharBoundary(s, literal).has_value();
}

// Number of characters: a double-byte character counts once.
int CharCount(std::string_view cp932);

// True when the text holds a double-byte character.
bool HasDoubleByte(std::string_view cp932);

// UTF-8 to cp932; nothing when a character has no cp932 form or the input is not UTF-8.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// UTF-8 to cp932, each character without a cp932 form written as "〓".
std::string Utf8ToCp932Lossy(std::string_view utf8);

// cp932 to UTF-8; bytes that are not cp932 are shown as U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// cp932 to UTF-8; nothing when the bytes are not cp932 throughout.
std::optional<std::string> Cp932ToUtf8Exactly(std::string_view cp932);

// A literal of the program, written in UTF-8 in the source, as cp932 bytes. For texts known
// to have a cp932 form.
std::string Cp932(std::string_view utf8);

// Length of the UTF-8 sequence that starts with this byte (1 for anything unexpected, so a
// walk over bad input still moves on).
constexpr size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// How the bytes of a text read from outside (a log, a capture file, a delivered line, a detail
// text) are taken.
enum class Encoding : unsigned char { Cp932, Utf8 };

// The encoding the user chose for a source: Auto lets the bytes decide.
enum class InputEncoding : unsigned char { Auto, Cp932, Utf8 };

struct EncodingGuess {
  Encoding encoding = Encoding::Cp932;
  // The bytes decided it: a source whose text settled once reads the rest the same way.
  bool settled = false;
  // The bytes allow no other reading.
  bool only = false;
};

// A text is UTF-8 when it starts with the UTF-8 byte-order mark, or is valid UTF-8 with
// non-ASCII characters and either holds a three- or four-byte sequence or is not valid cp932.
// Half-width katakana pairs such as "ﾅｶ" are two-byte UTF-8 as well; they stay cp932, and
// since that reading is a tie-break it settles nothing. Text that is not UTF-8 settles cp932;
// ASCII settles nothing.
EncodingGuess GuessEncoding(std::string_view bytes);

// The encoding of the lines of one connection: each line is guessed on its own until one
// settles it (or the user chose), and every later line that allows that reading follows.
class IncomingEncoding {
 public:
  explicit IncomingEncoding(InputEncoding chosen = InputEncoding::Auto);
  // How this line of the connection is read.
  Encoding Of(std::string_view bytes);
  // The text as cp932 ("〓" for a character without a cp932 form) or as UTF-8 (bytes that
  // are not cp932 as U+FFFD); a byte-order mark read as UTF-8 is dropped.
  std::string ToCp932(std::string_view bytes);
  std::string ToUtf8(std::string_view bytes);

 private:
  std::optional<Encoding> settled_;
  bool chosen_ = false;
};

// One text read from outside made into cp932 as a source of its own would read it.
std::string IncomingToCp932(std::string_view bytes);

// One text read from outside made into UTF-8 for display, as IncomingToCp932 reads it. Nothing
// is lost, so a text edited and saved again keeps every character that has a cp932 form.
std::string IncomingToUtf8(std::string_view bytes);

}  // namespace vorn::text
