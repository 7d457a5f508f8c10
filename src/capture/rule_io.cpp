/*
 * Cuts byte columns out of CP932 text without leaving half characters, and records what a rule
 * gives. A paste result stays in Given as a string and a flag, while a built entry goes through
 * Accept into the shared buffer and on to the taker, whose answer returns to the rule. TakeColumns
 * and LastColumns differ only in how they find the start; CharSafe does the cutting for both.
 */
#include "capture/rule_io.h"

#include <algorithm>

#include "ledger/id_record.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::capture {

Taken Taken::CharSafe(std::string_view s, size_t begin, int width) {
  Taken out;
  // Past this check n is at least 1, so bytes_[0] and bytes_[n - 1] exist.
  if (begin >= s.size() || width <= 0) return out;
  const std::string_view value = s.substr(begin);
  const size_t n = std::min(value.size(), static_cast<size_t>(width));
  if (n > kCapacity) throw std::logic_error("a rule takes more columns than a value holds");
  std::memcpy(out.bytes_.data(), value.data(), n);
  out.size_ = static_cast<std::uint8_t>(n);
  // Cut as text::CutBytes cuts, reading from `begin`.
  if (n < value.size() && text::EndsInsideDoubleByte(value, n)) out.bytes_[n - 1] = ' ';
  if (text::EndsInsideDoubleByte(s, begin)) out.bytes_[0] = ' ';
  // A lead byte at the very end of the text has lost its trail byte.
  if (begin + n == s.size() && text::EndsInsideDoubleByte(s, s.size())) out.bytes_[n - 1] = ' ';
  return out;
}

Taken TakeColumns(std::string_view s, int from, int to) {
  if (from < 1 || to < from) return {};
  // Columns count from 1 and include both ends: 13 to 20 is offset 12, width 8.
  return Taken::CharSafe(s, static_cast<size_t>(from - 1), to - from + 1);
}

void Given::GiveIdAndHandle(std::string_view id, std::string_view handle) {
  std::string result = text::FixedField(id, ledger::kIdWidth);
  result.append(text::Trim(handle));
  paste_result_ = std::move(result);
}

void Given::GiveIdAlone(std::string_view id, bool id_only_mode) {
  paste_result_ = text::FixedField(id, ledger::kIdWidth);
  // Only ever raised: passing false leaves an earlier true in place.
  if (id_only_mode) id_only_ = true;
}

void Given::GiveHandle(std::string_view handle) { paste_result_ = std::string(text::Trim(handle)); }

void Given::NoMatch() {
  if (mode_ == ParseMode::PasteId) id_only_ = true;
}

Acceptance Given::Accept(std::string_view entry, EntryChecks checks) {
  entry_.assign(entry);
  return taker_.Take(entry_, checks);
}

Acceptance Given::AcceptWithPickMemo(std::string entry, std::string pick_memo) {
  const Acceptance taken = Accept(entry);
  // Merged and Dropped entries keep their memo too, not only Listed ones.
  if (taken != Acceptance::Refused) taker_.KeepPickMemo(std::move(pick_memo));
  return taken;
}

std::string_view FollowingLine(std::string_view pasted) {
  const size_t lf = pasted.find('\n');
  if (lf == std::string_view::npos) return {};
  const std::string_view rest = pasted.substr(lf + 1);
  return rest.substr(0, rest.find_first_of("\r\n"));
}

Taken LastColumns(std::string_view value, int n) {
  // Compared before subtracting, as the unsigned difference would wrap for a short value: 25 bytes
  // with n = 20 start at 5, 12 bytes at 0.
  const size_t begin = value.size() > static_cast<size_t>(n) ? value.size() - n : 0;
  return Taken::CharSafe(value, begin, n);
}

ShortText<Taken::kCapacity> FullWidthDigitsToNumber(std::string_view digit_text) {
  std::array<char, Taken::kCapacity> digits;
  size_t n = 0;
  for (size_t i = 0; i < digit_text.size();) {
    const auto lead = static_cast<unsigned char>(digit_text[i]);
    if (text::IsLeadByte(lead) && i + 1 < digit_text.size()) {
      // "０" .. "９" are 0x824F .. 0x8258.
      const auto trail = static_cast<unsigned char>(digit_text[i + 1]);
      if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) {
        if (n == digits.size()) throw std::logic_error("a number has more digits than it holds");
        digits[n++] = static_cast<char>('0' + (trail - 0x4F));
      }
      // Both bytes are skipped even for a non-digit, so a trail byte is never taken for a lead
      // byte. Half-width digits are dropped below.
      i += 2;
    } else {
      ++i;
    }
  }
  ShortText<Taken::kCapacity> number;
  // No digits give an empty text, and three or more go in unpadded.
  if (n == 1) number.Append("  ");
  if (n == 2) number.Append(" ");
  number.Append({digits.data(), n});
  return number;
}

}  // namespace vorn::capture
