#include "text/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace vorn::text {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
constexpr std::string_view kGetaMarkCp932 = "\x81\xAC";  // "〓"

// One iconv descriptor per direction and thread; iconv keeps conversion state.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can. Returns the number of input bytes left at the first byte
  // that cannot be converted (0 when everything was converted).
  size_t Convert(std::string_view in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buffer[4096];
    while (src_left > 0) {
      char* dst = buffer;
      size_t dst_left = sizeof buffer;
      const size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) return src_left;
    }
    return 0;
  }

 private:
  iconv_t cd_;
};

Converter& ToCp932() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

Converter& FromCp932() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}

// Length of the UTF-8 sequence at the start of `s`, or 0 when it is malformed.
size_t Utf8SequenceLength(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  size_t n = 0;
  unsigned min = 0;
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) { n = 2; min = 0x80; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) { n = 3; min = 0x800; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { n = 4; min = 0x10000; }
  else return 0;
  if (s.size() < n) return 0;
  unsigned cp = b0 & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool HasNonAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

// The byte before a run of lead-byte values always ends a character (it is a single-byte
// character or a trail byte), so the run pairs up from its start: `pos` starts a character
// when the run just before it is of even length. Only that run is read, where a walk from
// the first byte read the whole text before each answer.
bool StartsCharacter(std::string_view s, size_t pos) {
  size_t run = 0;
  while (run < pos && IsLeadByte(static_cast<unsigned char>(s[pos - 1 - run]))) ++run;
  return run % 2 == 0;
}

bool EndsInsideDoubleByte(std::string_view s, size_t n) {
  return n <= s.size() && !StartsCharacter(s, n);
}

// A text without the literal's last byte cannot hold it: that byte, the trail byte of a
// double-byte character in most literals searched for, is rarer than the first (the letters
// of "NIF " stand in every label and ID of a log), and most searches end at this one look.
// The places of the first byte are then found as the last was (memchr): the library's find
// of a text steps byte by byte.
std::optional<size_t> FindOnCharBoundary(std::string_view s, std::string_view literal) {
  if (literal.empty()) return 0;
  if (s.find(literal.back()) == std::string_view::npos) return std::nullopt;
  const char first = literal.front();
  for (size_t hit = s.find(first); hit != std::string_view::npos && literal.size() <= s.size() - hit;
       hit = s.find(first, hit + 1)) {
    if (s.substr(hit, literal.size()) == literal && StartsCharacter(s, hit)) return hit;
  }
  return std::nullopt;
}

int CharCount(std::string_view s) {
  int count = 0;
  for (size_t i = 0; i < s.size(); ++count) {
    i += IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
  }
  return count;
}

bool HasDoubleByte(std::string_view s) {
  return CharCount(s) != static_cast<int>(s.size());
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  if (ToCp932().Convert(utf8, out) != 0) return std::nullopt;
  return out;
}

std::string Utf8ToCp932Lossy(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const size_t left = ToCp932().Convert(utf8, out);
    if (left == 0) break;
    utf8.remove_prefix(utf8.size() - left);
    const size_t n = Utf8SequenceLength(utf8);
    out.append(kGetaMarkCp932);
    utf8.remove_prefix(n == 0 ? 1 : n);
  }
  return out;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  while (!cp932.empty()) {
    const size_t left = FromCp932().Convert(cp932, out);
    if (left == 0) break;
    cp932.remove_prefix(cp932.size() - left);
    out.append(kReplacementUtf8);
    cp932.remove_prefix(1);
  }
  return out;
}

std::optional<std::string> Cp932ToUtf8Exactly(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  if (FromCp932().Convert(cp932, out) != 0) return std::nullopt;
  return out;
}

std::string Cp932(std::string_view utf8) {
  auto converted = Utf8ToCp932(utf8);
  if (!converted) std::abort();  // a literal of the program without a cp932 form
  return *std::move(converted);
}

bool IsValidUtf8(std::string_view s) {
  while (!s.empty()) {
    const size_t n = Utf8SequenceLength(s);
    if (n == 0) return false;
    s.remove_prefix(n);
  }
  return true;
}

namespace {

bool HasLongUtf8Sequence(std::string_view utf8) {
  for (char c : utf8) {
    if (static_cast<unsigned char>(c) >= 0xE0) return true;
  }
  return false;
}

// Read as cp932 without a byte that has no character.
bool IsValidCp932(std::string_view bytes) {
  thread_local std::string scratch;
  scratch.clear();
  return FromCp932().Convert(bytes, scratch) == 0;
}

std::string_view WithoutBom(std::string_view utf8) {
  if (utf8.starts_with(kUtf8Bom)) utf8.remove_prefix(kUtf8Bom.size());
  return utf8;
}

}  // namespace

EncodingGuess GuessEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) return {Encoding::Utf8, true, true};
  if (!HasNonAscii(bytes)) return {Encoding::Cp932, false, false};
  if (!IsValidUtf8(bytes)) return {Encoding::Cp932, true, true};
  if (!IsValidCp932(bytes)) return {Encoding::Utf8, true, true};
  if (HasLongUtf8Sequence(bytes)) return {Encoding::Utf8, true, false};
  return {Encoding::Cp932, false, false};
}

IncomingEncoding::IncomingEncoding(InputEncoding chosen) : chosen_(chosen != InputEncoding::Auto) {
  if (chosen == InputEncoding::Cp932) settled_ = Encoding::Cp932;
  if (chosen == InputEncoding::Utf8) settled_ = Encoding::Utf8;
}

Encoding IncomingEncoding::Of(std::string_view bytes) {
  if (chosen_) return *settled_;
  const EncodingGuess guess = GuessEncoding(bytes);
  // A line that cannot be read the settled way (a cp932 line among UTF-8 ones) is read the
  // only way it can.
  if (settled_ && !guess.only) return *settled_;
  if (!settled_ && guess.settled) settled_ = guess.encoding;
  return guess.encoding;
}

std::string IncomingEncoding::ToCp932(std::string_view bytes) {
  if (Of(bytes) == Encoding::Cp932) return std::string(bytes);
  return Utf8ToCp932Lossy(WithoutBom(bytes));
}

std::string IncomingEncoding::ToUtf8(std::string_view bytes) {
  if (Of(bytes) == Encoding::Cp932) return Cp932ToUtf8(bytes);
  return std::string(WithoutBom(bytes));
}

std::string IncomingToCp932(std::string_view bytes) { return IncomingEncoding().ToCp932(bytes); }

std::string IncomingToUtf8(std::string_view bytes) { return IncomingEncoding().ToUtf8(bytes); }

}  // namespace vorn::text
