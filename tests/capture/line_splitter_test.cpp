// The splitter against the plain reading of its definition: whatever the chunks a text comes
// in, its lines end at CR LF, LF or CR, and a last line without an end is given by Finish.
#include "capture/line_splitter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vorn::capture {
namespace {

std::vector<std::string> ReadByDefinition(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      line.push_back(text[i]);
      continue;
    }
    lines.push_back(line);
    line.clear();
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(LineSplitter, SplitsAsTheDefinitionWhateverTheChunks) {
  std::mt19937 random(11);
  // Line ends among short and long runs of text, so that they fall on every byte of the
  // 64-byte windows and on the chunks' edges.
  const std::string pieces[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\r", "x", "abc", std::string(61, 'y'),
                                std::string(130, 'z')};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    while (text.size() < 2000) text += pieces[random() % std::size(pieces)];
    std::vector<std::string> lines;
    LineSplitter splitter;
    const auto take = [&](std::string_view line) { lines.emplace_back(line); };
    for (size_t at = 0; at < text.size();) {
      const size_t n = std::min<size_t>(1 + random() % 200, text.size() - at);
      splitter.Feed(std::string_view(text).substr(at, n), take);
      at += n;
    }
    splitter.Finish(take);
    ASSERT_EQ(lines, ReadByDefinition(text)) << round;
  }
}

// A line that lies whole in its chunk is handed over as a view into it; only one begun in an
// earlier chunk comes from the splitter's own buffer, to the second callback.
TEST(LineSplitter, HandsOverTheLinesOfItsOwnBufferApart) {
  struct Case {
    std::vector<std::string> chunks;
    std::vector<std::string> in_chunk;
    std::vector<std::string> own;
  };
  const Case cases[] = {
      {{"ab\r\ncd\n"}, {"ab", "cd"}, {}},
      {{"ab", "c\r\nd\r", "\ne"}, {"d"}, {"abc", "e"}},
      {{"ab\r", "\ncd\r\n"}, {"ab", "cd"}, {}},
      {{"x\ny", "z\n\n", "\r"}, {"x", "", ""}, {"yz"}},
      {{"", "a", "", "b\n"}, {}, {"ab"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> in_chunk;
    std::vector<std::string> own;
    LineSplitter splitter;
    for (const std::string& chunk : c.chunks) {
      splitter.Feed(
          chunk,
          [&](std::string_view line) {
            EXPECT_TRUE(line.data() >= chunk.data() && line.data() + line.size() <= chunk.data() + chunk.size());
            in_chunk.emplace_back(line);
          },
          [&](std::string_view line) { own.emplace_back(line); });
    }
    splitter.Finish([&](std::string_view line) { own.emplace_back(line); });
    EXPECT_EQ(in_chunk, c.in_chunk) << c.chunks.size();
    EXPECT_EQ(own, c.own) << c.chunks.size();
  }
}

}  // namespace
}  // namespace vorn::capture
