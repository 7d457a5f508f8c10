// What a session makes of the bytes between the program and the user: the lines a session
// log would keep, and text converted without cutting a character at a read's end.
#include <gtest/gtest.h>

#include "cli/session_encoding.h"
#include "cli/session_lines.h"
#include "support/test_support.h"

namespace vorn::cli {
namespace {

using testing::Sjis;

// Feeds the chunks to one TerminalLines, so state carries over from chunk to chunk, then ends the
// input. A line that lost characters to the cap gets "+" and their number.
std::vector<std::string> LinesOf(const std::vector<std::string>& chunks, size_t cap = 64) {
  TerminalLines lines(cap);
  std::vector<std::string> got;
  const auto take = [&](std::string_view line, size_t dropped) {
    got.push_back(std::string(line) + (dropped ? "+" + std::to_string(dropped) : ""));
  };
  for (const std::string& chunk : chunks) lines.Feed(chunk, take);
  lines.Finish(take);
  return got;
}

// Lines are compared after cursor moves and erasures have taken effect, not as the bytes arrived.
// In "passwd\b\b\bxyz" the cursor goes back from column 6 to 3 and xyz covers "swd", giving
// "pasxyz".
TEST(TerminalLines, TheLineAsTheScreenShowsIt) {
  struct Case {
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
  };
  // An escape sequence may be split between chunks, as in the third case. The string holding a NUL
  // needs its explicit length, or it would end there and lose its LF.
  const Case cases[] = {
      {{"plain\r\n", "two\n"}, {"plain", "two"}},
      {{"\x1b[1;31mred\x1b[0m \x1b]0;title\x07text\r\n"}, {"red text"}},
      {{"\x1b]2;split", " title\x1b\\after\n"}, {"after"}},
      {{"\x1b(Bcharset\x1b=\n"}, {"charset"}},
      {{"abcdef\rxy\r\n"}, {"xycdef"}},                     // CR goes back, text overwrites
      {{"passwd\b\b\bxyz\n"}, {"pasxyz"}},
      {{"prompt> typed\r\x1b[Kredrawn\n"}, {"redrawn"}},       // the line erased
      {{"abcdef\x1b[3D\x1b[K\n", "12\x1b[5Cx\n"}, {"abc", "12     x"}},
      {{"a\x07\x01\x7f", std::string("b\r\0\n", 4)}, {"ab"}},  // controls leave nothing
      {{Sjis("かいぎ") + "\r\n"}, {Sjis("かいぎ")}},
      {{"\x1b[?25lhidden cursor\x1b[?25h\n"}, {"hidden cursor"}},
      {{"last without end"}, {"last without end"}},
      {{"0123456789abc\n"}, {"01234567+5"}},                  // cap 8 below
  };
  for (const Case& c : cases) {
    // A "+" in the last expected line selects the cap of 8: 13 characters then give "01234567+5".
    // A case whose text really ends in a line with "+" would get the small cap too.
    EXPECT_EQ(LinesOf(c.chunks, c.lines.back().find('+') != std::string::npos ? 8 : 64), c.lines)
        << c.chunks.front();
  }
}

TEST(SessionEncoding, ACharacterCutAtAReadsEndWaitsForTheRest) {
  StreamConverter to_screen(StreamConverter::Kind::Cp932ToUtf8);
  const std::string kai = Sjis("会議");
  // Each kanji is two bytes in cp932, so three bytes hold 会 and half of 議. The half is kept back
  // and joined to the next read.
  EXPECT_EQ(to_screen.Convert(kai.substr(0, 3)), "会");
  EXPECT_EQ(to_screen.Convert(kai.substr(3) + "\x1b[0m"), "議\x1b[0m");

  StreamConverter to_program(StreamConverter::Kind::Utf8ToCp932);
  const std::string typed = "あa";
  // あ is three bytes in UTF-8; nothing comes out until the third arrives.
  EXPECT_EQ(to_program.Convert(typed.substr(0, 1)), "");
  EXPECT_EQ(to_program.Convert(typed.substr(1, 1)), "");
  EXPECT_EQ(to_program.Convert(typed.substr(2)), Sjis("あa"));

  StreamConverter same(StreamConverter::Kind::Same);
  // With nothing to convert, even half a character passes at once, as waiting would only delay
  // output.
  EXPECT_EQ(same.Convert(kai.substr(0, 1)), kai.substr(0, 1));
}

// The second argument is the terminal's character set as the locale names it; ANSI_X3.4-1968 is
// plain ASCII. Bytes are left alone when that set cannot show Japanese, when no remote encoding is
// given, or when both sides agree.
TEST(SessionEncoding, TheRemoteEncodingDecidesWhatIsConverted) {
  const std::string kai = Sjis("会");
  EXPECT_EQ(ConvertersFor(RemoteEncoding::Cp932, "UTF-8").to_screen.Convert(kai), "会");
  EXPECT_EQ(ConvertersFor(RemoteEncoding::Cp932, "ANSI_X3.4-1968").to_screen.Convert(kai), kai);
  EXPECT_EQ(ConvertersFor(RemoteEncoding::None, "UTF-8").to_screen.Convert(kai), kai);
  EXPECT_EQ(ConvertersFor(RemoteEncoding::Utf8, "UTF-8").to_program.Convert("会"), "会");

  // A terminal of another Japanese encoding goes through the system's converter.
  SessionConverters euc = ConvertersFor(RemoteEncoding::Cp932, "EUC-JP");
  const std::string kai_euc = "\xb2\xf1";
  EXPECT_EQ(euc.to_screen.Convert(kai.substr(0, 1)), "");
  // The byte that is no character costs one "?", and the "!" after it survives.
  EXPECT_EQ(euc.to_screen.Convert(kai.substr(1) + "\xa0!"), kai_euc + "?!");  // 0xA0 is no cp932
  EXPECT_EQ(euc.to_program.Convert(kai_euc.substr(0, 1)), "");
  EXPECT_EQ(euc.to_program.Convert(kai_euc.substr(1) + "\r"), kai + "\r");
  EXPECT_EQ(TypedForRemote("会\r", RemoteEncoding::Cp932), kai + "\r");
  EXPECT_EQ(TypedForRemote("会\r", RemoteEncoding::Utf8), "会\r");
}

}  // namespace
}  // namespace vorn::cli
