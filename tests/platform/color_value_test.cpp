/*
 * Checks reading a colour from decimal text and writing it back: plain colours hold red in the low
 * byte, and system colours are stored as negative 32-bit numbers.
 */
#include "platform/color_value.h"

#include <gtest/gtest.h>

namespace vorn::platform {
namespace {

TEST(ColorValue, ReadsRgbAndSystemColours) {
  EXPECT_EQ(ParseColorValue("16777215"), 0xFFFFFF);
  EXPECT_EQ(ParseColorValue("12632256"), Rgb(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(ParseColorValue(" 255 "), Rgb(255, 0, 0));
  EXPECT_EQ(ParseColorValue("0"), 0);
  // As a 32-bit pattern -2147483640 is 0x80000008: the high bit marks a system colour and the
  // rest, 8, is its index.
  const auto window_text = ParseColorValue("-2147483640");
  ASSERT_TRUE(window_text.has_value());
  EXPECT_EQ(SystemColorIndex(*window_text), kSystemWindowText);
  EXPECT_EQ(SystemColorIndex(0xFFFFFF), std::nullopt);
}

TEST(ColorValue, TextThatIsNoColourGivesNothing) {
  // 16777216 is 0x1000000, one past white. The other entries are blank, are not whole decimal
  // numbers, or are negatives that name no system colour.
  for (const char* bad : {"", "   ", "white", "12x", "16777216", "-1", "-2147483600", "1.5", "--5"}) {
    EXPECT_EQ(ParseColorValue(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace vorn::platform

namespace vorn::platform {
namespace {

TEST(ColorValueText, StoresSystemColoursAsTheirSignedForm) {
  EXPECT_EQ(ColorValueText(kSystemColorBase + kSystemWindowText), "-2147483640");
  EXPECT_EQ(ColorValueText(Rgb(255, 255, 255)), "16777215");
  EXPECT_EQ(ParseColorValue(ColorValueText(kSystemColorBase + 5)), kSystemColorBase + 5);
}

}  // namespace
}  // namespace vorn::platform
