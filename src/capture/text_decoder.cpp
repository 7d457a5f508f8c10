/*
 * Turns each block into a cp932 view: bytes carried over go in front, an unfinished UTF-8 tail is
 * cut off into carry_, and the rest is passed through or converted. The view may point into the
 * caller's block, so that buffer must stay unchanged while the view is used.
 */
#include "capture/text_decoder.h"

#include "text/cp932.h"

namespace vorn::capture {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The length of `s` without an incomplete UTF-8 sequence at its end.
size_t CompleteUtf8Prefix(std::string_view s) {
  const size_t n = s.size();
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto c = static_cast<unsigned char>(s[n - back]);
    if ((c & 0xC0) == 0x80) continue;
    if (c >= 0xC0) {
      const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      // A block ending in E3 81 stops at back 2 with need 3, so both bytes are held back; E3 81 82
      // stops at back 3 and stays whole.
      if (need > back) return n - back;
    }
    return n;
  }
  return n;
}

}  // namespace

TextDecoder::TextDecoder(text::InputEncoding chosen)
    : kind_(chosen == text::InputEncoding::Cp932  ? Kind::Cp932
            : chosen == text::InputEncoding::Utf8 ? Kind::Utf8
                                                  : Kind::Undecided),
      bom_is_utf8_(chosen != text::InputEncoding::Cp932) {}

std::string_view TextDecoder::Decode(std::string_view block, bool first, bool last) {
  if (first && bom_is_utf8_ && block.starts_with(kUtf8Bom)) {
    kind_ = Kind::Utf8;
    block.remove_prefix(kUtf8Bom.size());
  }
  std::string_view in = block;
  if (!carry_.empty()) {
    joined_ = carry_;
    joined_.append(block);
    carry_.clear();
    in = joined_;
  }
  if (kind_ == Kind::Cp932) return in;
  const size_t complete = last ? in.size() : CompleteUtf8Prefix(in);
  const std::string_view whole = in.substr(0, complete);
  if (kind_ == Kind::Undecided) {
    const text::EncodingGuess guess = text::GuessEncoding(whole);
    if (guess.settled) kind_ = guess.encoding == text::Encoding::Utf8 ? Kind::Utf8 : Kind::Cp932;
    // Returns `in` uncut, as a tail that looked like unfinished UTF-8 is plain cp932 now.
    if (kind_ == Kind::Cp932) return in;
  }
  carry_ = std::string(in.substr(complete));
  if (kind_ == Kind::Undecided) return whole;
  converted_ = text::Utf8ToCp932Lossy(whole);
  return converted_;
}

}  // namespace vorn::capture
