// Lines for the link are cut where a poke ends, and the cut is made before a line is held
// whole, at the start of a character.
#include "cli/link_lines.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vorn::cli {
namespace {

// With a cap of 8, the 14 characters "abcdefghijklmn" give "abcdefgh" and 6 dropped. The CR LF
// split over two chunks ends one line, a lone CR ends "short", and "xy" comes out at Finish.
TEST(LinkLines, ASplitterKeepsTheCapOfALineAndCountsTheRest) {
  CappedLineSplitter splitter(8);
  std::vector<std::pair<std::string, size_t>> lines;
  const auto take = [&](std::string_view line, size_t dropped) { lines.emplace_back(line, dropped); };
  for (const char* chunk : {"abcde", "fghijkl", "mn\r", "\nshort\rxy"}) splitter.Feed(chunk, take);
  splitter.Finish(take);
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, size_t>>{{"abcdefgh", 6}, {"short", 0}, {"xy", 0}}));
}

TEST(LinkLines, ACutLineEndsWithAWholeCharacter) {
  const size_t max = MaxLinkLine();
  EXPECT_EQ(max, 65536u - 16u);
  struct Case {
    std::string line;
    bool utf8;
    bool cut_before;
    size_t kept;
  };
  const std::string kanji = testing::Sjis("漢");
  const std::string x_then_kanji = "x" + [&] {
    std::string s;
    while (s.size() < max + 10) s += kanji;
    return s;
  }();
  std::string utf8;
  while (utf8.size() < max + 10) utf8 += "漢";
  const std::string dangling = std::string(10, 'a') + kanji.substr(0, 1);
  // The cap is 65520. After "x", two-byte characters start at odd offsets, so one would straddle
  // the cap and 65519 bytes stay. Three-byte characters fit exactly, 21840 of them. The lone lead
  // byte goes only when cut_before is set.
  for (const Case& c : {Case{"short", false, false, 5}, Case{x_then_kanji, false, false, max - 1},
                        Case{utf8, true, false, max / 3 * 3}, Case{dangling, false, true, 10},
                        Case{dangling, false, false, 11}}) {
    std::string line = c.line;
    const size_t dropped = CutToLinkLine(line, c.utf8, c.cut_before);
    EXPECT_EQ(line.size(), c.kept) << c.line.size();
    EXPECT_EQ(dropped, c.line.size() - c.kept);
  }
}

}  // namespace
}  // namespace vorn::cli
