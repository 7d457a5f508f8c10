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

}  // namespace
}  // namespace vorn::capture
