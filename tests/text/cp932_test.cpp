#include "text/cp932.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

// A hit starts on a character: a single byte never matches the trail byte of a double-byte
// character ("ア" is 83 41, "会議室" is 89 EF 8B 63 8E BA), nor a pair the halves of two.
TEST(Cp932Text, FindsALiteralOnlyWhereACharacterStarts) {
  struct Case {
    std::string text;
    std::string literal;
    std::optional<size_t> at;
  } cases[] = {
      {Cp932("アイ"), "A", std::nullopt},
      {Cp932("アA"), "A", 2},
      {Cp932("hA2"), "A", 1},
      {Cp932("会議室"), "c", std::nullopt},  // 8B 63: trail byte "c"
      {Cp932("会議室"), "\xEF\x8B", std::nullopt},  // the halves of 会 and 議
      {Cp932("会議室"), Cp932("議"), 2},
      {Cp932("ｶﾅ会議") + "c", "c", 6},  // single-byte kana before
      {"\x81\x81" "A", "\x81" "A", std::nullopt},  // 81 81 | 41
      {"\x81\x81\x81" "A", "\x81" "A", 2},       // 81 81 | 81 41
      {"\x81\x81\x81\x81" "A", "A", 4},
      {Cp932("アイ"), "", 0},
      {"", "A", std::nullopt},
      {"AxAAB", "AB", 3},         // the first byte alone, and again, before the literal
      {"xBxA", "AB", std::nullopt},  // the first byte too near the end to begin it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.literal);
    EXPECT_EQ(FindOnCharBoundary(c.text, c.literal), c.at);
    EXPECT_EQ(ContainsText(c.text, c.literal), c.at.has_value());
  }
}

TEST(Cp932Text, CountsDoubleByteCharactersOnce) {
  EXPECT_EQ(CharCount(Cp932("ＩＤabc")), 5);
  EXPECT_TRUE(HasDoubleByte(Cp932("abcＤ")));
  EXPECT_FALSE(HasDoubleByte(Cp932("abcﾃﾞ")));  // half-width katakana are single bytes
}

// Where characters start, read back from a position, against a reading from the first byte:
// trail bytes that have lead-byte values ("会議室" is 89 EF 8B 63 8E BA), half-width kana,
// a lead byte that ends the text.
TEST(Cp932Text, FindsWhereCharactersStartFromTheBytesBefore) {
  const std::string texts[] = {
      Cp932("会議室"), Cp932("a会議室b"), Cp932("ｶﾅ会議ab"), Cp932("ＩＤ１２３") + "\x81",
      "\x81\x81\x81\x81\x81", "", "abc",
  };
  for (const std::string& s : texts) {
    SCOPED_TRACE(s);
    std::vector<bool> starts(s.size() + 2, false);
    for (size_t i = 0; i <= s.size(); i += IsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1) {
      starts[i] = true;
      if (i == s.size()) break;
    }
    for (size_t pos = 0; pos <= s.size(); ++pos) {
      EXPECT_EQ(StartsCharacter(s, pos), starts[pos]) << pos;
      EXPECT_EQ(EndsInsideDoubleByte(s, pos), !starts[pos]) << pos;
    }
  }
}

TEST(IncomingText, Utf8NeedsALongSequenceOrBytesThatAreNotCp932) {
  struct Case {
    const char* what;
    std::string bytes;
    EncodingGuess guess;
  } cases[] = {
      {"ASCII", "plain", {Encoding::Cp932, false}},
      {"a byte-order mark", "\xEF\xBB\xBF" "plain", {Encoding::Utf8, true}},
      {"cp932 kanji", Cp932("会議"), {Encoding::Cp932, true}},
      {"half-width katakana", Cp932("ﾅｶ"), {Encoding::Cp932, false}},
      {"two-byte UTF-8 that is cp932 too", "α", {Encoding::Cp932, false}},
      {"two-byte UTF-8 that is not cp932", "Ё", {Encoding::Utf8, true}},
      {"three-byte UTF-8", "会議", {Encoding::Utf8, true}},
      {"four-byte UTF-8", "\xF0\x9F\x98\x80", {Encoding::Utf8, true}},
  };
  for (const Case& c : cases) {
    const EncodingGuess guess = GuessEncoding(c.bytes);
    EXPECT_EQ(guess.encoding, c.guess.encoding) << c.what;
    EXPECT_EQ(guess.settled, c.guess.settled) << c.what;
  }
  EXPECT_EQ(IncomingToCp932(Cp932("ﾅｶ")), Cp932("ﾅｶ"));
  EXPECT_EQ(IncomingToUtf8(Cp932("ﾅｶ")), "ﾅｶ");
}

TEST(IncomingText, ASourceFollowsTheFirstTextThatSettlesIt) {
  IncomingEncoding utf8_source;
  EXPECT_EQ(utf8_source.ToCp932("α"), "\xCE\xB1");  // alone, a tie read as cp932
  EXPECT_EQ(utf8_source.ToCp932("会"), Cp932("会"));
  EXPECT_EQ(utf8_source.ToCp932("α"), Cp932("α"));
  IncomingEncoding cp932_source;
  EXPECT_EQ(cp932_source.ToCp932(Cp932("会")), Cp932("会"));
  EXPECT_EQ(cp932_source.ToCp932("\xE3\x81\x82\x60"), "\xE3\x81\x82\x60");  // "縺Ａ", not "あ`"
  IncomingEncoding chosen(InputEncoding::Utf8);
  EXPECT_EQ(chosen.ToCp932(Cp932("ﾅｶ")), Cp932("〓"));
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
