/*
 * Turns stored decimal text into a ColorValue and back, moving system colours between their
 * negative stored form and the positive range from 0x80000000 that the code compares against.
 */
#include "platform/color_value.h"

#include <charconv>
#include <cstdint>

#include "text/byte_text.h"

namespace vorn::platform {

std::optional<ColorValue> ParseColorValue(std::string_view text) {
  std::string_view digits = text::Trim(text);
  // from_chars reads a minus sign but no plus, so a plus has to go first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int64_t number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  // A system colour is stored as the signed 32-bit form of 0x80000000 + index.
  if (number < 0) number += 0x100000000LL;
  // "-2147483640" has become 2147483656 here, the base plus 8, and passes the second test; "-1"
  // has become 0xFFFFFFFF, beyond index 24, and yields nothing.
  if (number >= 0 && number <= 0xFFFFFF) return number;
  if (number >= kSystemColorBase && number <= kSystemColorBase + kLastSystemColorIndex) {
    return number;
  }
  return std::nullopt;
}

std::optional<int> SystemColorIndex(ColorValue value) {
  if (value < kSystemColorBase) return std::nullopt;
  return static_cast<int>(value - kSystemColorBase);
}

std::string ColorValueText(ColorValue value) {
  return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

}  // namespace vorn::platform
