#include "mainwin/field_rules.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vorn::mainwin {
namespace {

using testing::Sjis;

TEST(FieldRules, IdRefusesALeadingBlankAndDoubleByteCharacters) {
  struct Case {
    const char* id;
    std::optional<std::string_view> problem;
  } cases[] = {
      {"", std::nullopt},
      {"ABC12345", std::nullopt},
      {"AB C", std::nullopt},
      {"ｱｲｳ", std::nullopt},  // half-width katakana are single bytes
      {" ABC", messages::kIdLeadingBlank},
      {"　ABC", messages::kIdLeadingBlank},
      {"AＢC", messages::kHalfWidthOnly},
      {"ABC　", messages::kHalfWidthOnly},
      {"AB\x1B[2J", messages::kNoControlCharacters},
      {"AB\x7F", messages::kNoControlCharacters},
  };
  for (const Case& c : cases) EXPECT_EQ(IdInputProblem(Sjis(c.id)), c.problem) << c.id;
  EXPECT_EQ(messages::kIdLeadingBlank, "１文字目に空白字の入力は出来ません。");
  EXPECT_EQ(messages::kHalfWidthOnly, "半角文字のみ入力可能です。");
  EXPECT_EQ(messages::kNoControlCharacters, "ＩＤに制御文字は使用できません。");
}

TEST(FieldRules, HandleRefusesOnlyALeadingBlank) {
  EXPECT_EQ(HandleInputProblem(Sjis("たろう")), std::nullopt);
  EXPECT_EQ(HandleInputProblem(Sjis("た ろう")), std::nullopt);
  EXPECT_EQ(HandleInputProblem(Sjis(" たろう")), messages::kHandleLeadingBlank);
  EXPECT_EQ(HandleInputProblem(Sjis("　たろう")), messages::kHandleLeadingBlank);
  // The handle's message spells "できません", unlike the ID's.
  EXPECT_EQ(messages::kHandleLeadingBlank, "１文字目に空白字の入力はできません。");
}

TEST(FieldRules, TypingStopsAtTheByteLimit) {
  LimitedEdit e = LimitEdit("ABCDEFGH", "ABCDEFGHI", kIdBytes);
  EXPECT_EQ(e.text, "ABCDEFGH");
  EXPECT_FALSE(e.refused);
  // A full-width character counts two bytes: one byte left is not enough.
  e = LimitEdit("ABCDEFG", "ABCDEFGあ", kIdBytes);
  EXPECT_EQ(e.text, "ABCDEFG");
  e = LimitEdit("ABCDEF", "ABCDEFあ", kIdBytes);
  EXPECT_EQ(e.text, "ABCDEFあ");
  EXPECT_EQ(e.cursor, 7u);
}

TEST(FieldRules, PastedTextIsCutToWhatFits) {
  LimitedEdit e = LimitEdit("AB", "A1234567890B", kIdBytes);
  EXPECT_EQ(e.text, "A123456B");
  EXPECT_EQ(e.cursor, 7u);  // after the last character kept
  // Handles: twenty bytes, full-width characters whole.
  e = LimitEdit("", "あいうえおかきくけこさ", kHandleBytes);
  EXPECT_EQ(e.text, "あいうえおかきくけこ");
}

TEST(FieldRules, TextWithoutACp932FormIsRefusedWhole) {
  LimitedEdit e = LimitEdit("AB", "AB😀C", kMemoBytes);
  EXPECT_TRUE(e.refused);
  EXPECT_EQ(e.text, "AB");
  e = LimitEdit("AB", "A\xED\x95\x9C" "B", kMemoBytes);  // a Hangul syllable
  EXPECT_TRUE(e.refused);
  EXPECT_EQ(e.text, "AB");
}

TEST(FieldRules, DeletingIsAlwaysAllowed) {
  // A field the program filled over its limit (a pasted memo of 41 bytes) can be shortened.
  const std::string long_memo(41, 'm');
  LimitedEdit e = LimitEdit(long_memo, long_memo.substr(1), kMemoBytes);
  EXPECT_EQ(e.text, long_memo.substr(1));
  EXPECT_FALSE(e.refused);
}

}  // namespace
}  // namespace vorn::mainwin
