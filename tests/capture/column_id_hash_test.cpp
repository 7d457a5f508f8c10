// The hash of the ID at a column, worked out in one word, against the ID's columns trimmed.
#include "capture/column_id_hash.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vorn::capture {
namespace {

std::uint64_t ByColumns(std::string_view line, int from) {
  return ledger::IdIndex::HashOf(text::Trim(text::Columns(line, from, from + 7)));
}

TEST(ColumnIdHash, IsTheHashOfTheTrimmedColumns) {
  struct Case {
    std::string line;
    int from;
  };
  const Case cases[] = {
      {"XY123456 rest", 1},       {"  AB1234  rest", 2},     {"ab        cd", 3},
      {"x PC01234 ", 3},          {"        ", 1},           {"x  A     y", 2},
      {"\x81\x40\x81\x40ID", 1},  {"short", 2},              {"ABCDEFGH", 1},
      {"ABCDEFGHI", 2},           {"A\tB      x", 1},        {"", 1},
      {"ABCDEFGH", 0},            {"\xa0\xa0 \xe0 ZZZZZZ", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ColumnIdHash(c.line, c.from), ByColumns(c.line, c.from)) << c.line;

  // Blanks and other bytes at random over every column, lines of every length.
  std::mt19937 random(5);
  const std::string bytes = "  A9\x80\xa0\x20\x7f\xff!";
  for (int round = 0; round < 20000; ++round) {
    std::string line(random() % 20, ' ');
    for (char& b : line) b = bytes[random() % bytes.size()];
    const int from = 1 + static_cast<int>(random() % 14);
    ASSERT_EQ(ColumnIdHash(line, from), ByColumns(line, from)) << line << " " << from;
  }
}

}  // namespace
}  // namespace vorn::capture
