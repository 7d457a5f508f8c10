#include "text/cp932.h"

#include <gtest/gtest.h>

namespace vorn::text {
namespace {

TEST(Cp932Codec, PinsTheBytesOfTheMarksTheProgramCompares) {
  struct Case {
    const char* utf8;
    std::string cp932;
  } cases[] = {
      {"【漢字】", "\x81\x79\x8A\xBF\x8E\x9A\x81\x7A"},
      {"－", "\x81\x7C"},  // the full-width hyphen of "－会議室": not plain Shift_JIS's U+2212
      {"～", "\x81\x60"},  // the full-width tilde of the captions: not U+301C
      {"■", "\x81\xA1"},
      {"　", "\x81\x40"},
      {"ﾃﾞｰﾀ", "\xC3\xDE\xB0\xC0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Cp932(c.utf8), c.cp932);
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
  }
}

TEST(Cp932Codec, TextWithoutACp932FormIsAnError) {
  EXPECT_FALSE(Utf8ToCp932("emoji \xF0\x9F\x98\x80"));
  EXPECT_FALSE(Utf8ToCp932("\xFF not utf-8"));
  EXPECT_EQ(Utf8ToCp932Lossy("a\xF0\x9F\x98\x80" "b"), "a\x81\xAC" "b");  // "〓"
}

TEST(Cp932Codec, BytesThatAreNotCp932AreShownAsReplacementCharacters) {
  EXPECT_EQ(Cp932ToUtf8("A\x81"), "A\xEF\xBF\xBD");
  EXPECT_EQ(Cp932ToUtf8(std::string("\xA0", 1) + "B"), "\xEF\xBF\xBD" "B");
}

TEST(Cp932Text, CountsDoubleByteCharactersOnce) {
  EXPECT_EQ(CharCount(Cp932("ＩＤabc")), 5);
  EXPECT_TRUE(HasDoubleByte(Cp932("abcＤ")));
  EXPECT_FALSE(HasDoubleByte(Cp932("abcﾃﾞ")));  // half-width katakana are single bytes
}

TEST(IncomingText, ConvertsUtf8LogsAndKeepsCp932) {
  const std::string cp932 = Cp932("発信者：ABC12345");
  EXPECT_EQ(IncomingToCp932(cp932), cp932);
  EXPECT_EQ(IncomingToCp932("発信者：ABC12345"), cp932);
  EXPECT_EQ(IncomingToCp932("\xEF\xBB\xBF" "plain"), "plain");
  EXPECT_EQ(IncomingToCp932("plain ascii"), "plain ascii");
  EXPECT_EQ(IncomingToUtf8(cp932), "発信者：ABC12345");
  EXPECT_EQ(IncomingToUtf8("\xEF\xBB\xBF" "絵\xF0\x9F\x98\x80"), "絵\xF0\x9F\x98\x80");  // nothing lost
}

}  // namespace
}  // namespace vorn::text
