// Colour values as the settings file keeps them: decimal text of an RGB value (red in bits
// 0-7) or of 0x80000000 plus a system colour index (stored as a negative number).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/prompter.h"

namespace vorn::platform {

inline constexpr ColorValue kSystemColorBase = 0x80000000LL;
// The highest system colour index a stored colour may name (0 scroll bar ... 24 button
// highlight); settings files written by earlier editions use them.
inline constexpr int kLastSystemColorIndex = 24;
inline constexpr int kSystemWindowText = 8;

// The colour of a stored text: decimal digits with an optional sign, blanks around them
// ignored. Nothing for text that is no number, or no RGB value and no known system colour.
std::optional<ColorValue> ParseColorValue(std::string_view text);

// The text a colour is stored as: system colours as the signed 32-bit form of their value
// ("-2147483640").
std::string ColorValueText(ColorValue value);

// The system colour index of a value, or nothing for an RGB value.
std::optional<int> SystemColorIndex(ColorValue value);

constexpr ColorValue Rgb(int red, int green, int blue) {
  return static_cast<ColorValue>(red) | (static_cast<ColorValue>(green) << 8) |
         (static_cast<ColorValue>(blue) << 16);
}

}  // namespace vorn::platform
