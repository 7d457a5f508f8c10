#include "text/byte_text.h"

#include <gtest/gtest.h>

#include "text/cp932.h"

namespace vorn::text {
namespace {

TEST(ByteColumns, CountBytesFromOne) {
  const std::string line = Cp932("ab【漢字】c");
  EXPECT_EQ(Columns(line, 1, 2), "ab");
  EXPECT_EQ(Columns(line, 3, 10), Cp932("【漢字】"));
  EXPECT_EQ(Columns(line, 11, 40), "c");   // fewer bytes when the line is shorter
  EXPECT_EQ(Columns(line, 12, 20), "");
  EXPECT_EQ(ColumnsFrom(line, 11), "c");
  EXPECT_TRUE(ColumnExists(line, 11));
  EXPECT_FALSE(ColumnExists(line, 12));
  EXPECT_TRUE(ColumnsAre(line, 3, Cp932("【漢字】")));
  EXPECT_FALSE(ColumnsAre(line, 10, "cd"));  // too short to hold the literal
  EXPECT_TRUE(ColumnIs(line, 11, 'c'));
  EXPECT_TRUE(ColumnIsNot(line, 12, 'c'));   // a missing column is "not c"
}

TEST(ControlBytes, AreFoundAndShownInCaretNotation) {
  EXPECT_FALSE(HasControlByte(Cp932("ABC12345 ﾅｶ　名前")));
  for (const std::string& bad : {std::string("A\0B", 3), std::string("\x1B[2J"), std::string("\x7F"),
                                std::string("\r"), std::string("\x1F")}) {
    EXPECT_TRUE(HasControlByte(bad)) << bad;
  }
  EXPECT_EQ(ControlsShown(std::string("a\x1B[2Jb\x07\x7F\0\rc\r\nd\te\n", 17)),
            "a^[[2Jb^G^?^@^Mc\r\nd\te\n");
  EXPECT_EQ(ControlsShown(Cp932("名前")), Cp932("名前"));
}

TEST(Trim, RemovesHalfWidthBlanksOnly) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("   "), "");
  const std::string full = Cp932("　a　");
  EXPECT_EQ(Trim(" " + full + " "), full);
  EXPECT_EQ(TrimRight("a  "), "a");
  EXPECT_EQ(TrimLeft("  a "), "a ");
}

// TrimRight reads eight bytes at a time: every length of a text and of the blanks after it,
// over two words and a few bytes more, with a blank inside the text as well.
TEST(Trim, TrimRightFindsTheLastNonBlankWhereverItLies) {
  for (size_t kept = 0; kept <= 9; ++kept) {
    for (size_t blanks = 0; blanks <= 17; ++blanks) {
      std::string text(kept, 'x');
      if (kept > 2) text[1] = ' ';
      EXPECT_EQ(TrimRight(text + std::string(blanks, ' ')), text) << kept << " then " << blanks;
    }
  }
}

TEST(FixedField, PadsCutsAndNeverLeavesHalfACharacter) {
  struct Case {
    std::string value;
    int width;
    std::string expected;
  } cases[] = {
      {"abc", 5, "abc  "},
      {"abcdef", 4, "abcd"},
      {Cp932("ａｂｃ"), 4, Cp932("ａｂ")},
      {Cp932("ａｂｃ"), 5, Cp932("ａｂ") + " "},     // the cut half becomes a blank
      {"x" + Cp932("ａｂ"), 4, "x" + Cp932("ａ") + " "},
      {"", 3, "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Cp932ToUtf8(c.value));
    EXPECT_EQ(FixedField(c.value, c.width), c.expected);
  }
}

TEST(Blanks, FindsHalfAndFullWidthBlanksButNotTrailBytes) {
  EXPECT_TRUE(ContainsBlank("ab c"));
  EXPECT_TRUE(ContainsBlank(Cp932("ab　c")));
  EXPECT_FALSE(ContainsBlank(Cp932("ア")));          // 0x83 0x41: no blank inside
  EXPECT_FALSE(ContainsBlank("\x88\x40"));           // "@" as a trail byte is no blank
  EXPECT_TRUE(StartsWithBlank(Cp932("　x")));
  EXPECT_FALSE(StartsWithBlank("x "));
}

}  // namespace
}  // namespace vorn::text
