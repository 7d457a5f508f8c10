// The compiled shape tests against the shapes read directly: Candidates keeps every rule whose
// shape a line has (the read passes over a line it leaves without a rule), and Fits says
// exactly whether a candidate line has its rule's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "capture/capture_rules.h"
#include "text/cp932.h"

namespace vorn::capture {
namespace {

// True when the line has every text of the shape at its column and the shape's length.
bool HasShape(const LineShape& shape, std::string_view line) {
  if (line.size() < static_cast<size_t>(std::max(shape.min_length, 0))) return false;
  for (const ColumnText& t : shape.texts) {
    if (t.text.empty()) continue;
    const std::string bytes = text::Cp932(t.text);
    const auto at = static_cast<size_t>(t.column - 1);
    if (line.size() < at + bytes.size() || line.substr(at, bytes.size()) != bytes) return false;
  }
  return true;
}

// The sample lines of the table, and each of them cut, lengthened and with bytes changed to
// bytes the shapes ask for, to blanks and to the halves of double-byte characters.
std::vector<std::string> Lines() {
  std::vector<std::string> samples;
  for (const RuleRow* rule : LogRules()) {
    for (const std::string_view sample : rule->text.samples) {
      if (!sample.empty()) samples.push_back(text::Cp932(sample));
    }
  }
  const std::string bytes = " /:-#()[].0\x81\x82\x8e\x9a\xe0\x40\xa1";
  std::mt19937 random(7);
  std::vector<std::string> lines = samples;
  for (int round = 0; round < 4000; ++round) {
    std::string line = samples[random() % samples.size()];
    for (int change = 0; change < 3; ++change) {
      switch (random() % 4) {
        case 0: line.resize(random() % (line.size() + 1)); break;
        case 1: line.append(random() % 40, ' ').push_back(bytes[random() % bytes.size()]); break;
        default:
          if (!line.empty()) line[random() % line.size()] = bytes[random() % bytes.size()];
      }
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(ShapeFilter, KeepsEveryRuleWhoseShapeALineHasAndFitsOnlyThose) {
  const ShapeFilter& filter = LogRuleFilter();
  const auto rules = LogRules();
  for (const std::string& line : Lines()) {
    const std::uint64_t candidates = filter.Candidates(line);
    const ShapeFilter::Line shaped(line);
    for (size_t k = 0; k < rules.size(); ++k) {
      const bool has = HasShape(rules[k]->text.shape, line);
      const bool candidate = (candidates & (std::uint64_t{1} << k)) != 0;
      EXPECT_TRUE(candidate || !has) << rules[k]->text.code << " " << line;
      // The least length is the candidates' to test.
      EXPECT_TRUE(!candidate || filter.Fits(k, shaped) == has) << rules[k]->text.code << " " << line;
    }
  }
}

// A line that lies in place is read past its end, where the text goes on with any bytes: its
// fits are those of the line alone.
TEST(ShapeFilter, ALineInPlaceIsTestedAsTheLineAlone) {
  const ShapeFilter& filter = LogRuleFilter();
  const auto rules = LogRules();
  std::mt19937 random(3);
  const std::string after = " /:-#()[].0\x81\x82\x8e\x9a\xe0\x40\xa1\r\nABC";
  for (const std::string& line : Lines()) {
    std::string text = line;
    while (text.size() < line.size() + ShapeFilter::kColumns) text.push_back(after[random() % after.size()]);
    const std::string_view in_place(text.data(), line.size());
    const ShapeFilter::Line alone(line);
    const ShapeFilter::Line placed(in_place, text);
    const std::uint64_t candidates = filter.Candidates(line);
    for (size_t k = 0; k < rules.size(); ++k) {
      if ((candidates & (std::uint64_t{1} << k)) == 0) continue;
      EXPECT_EQ(filter.Fits(k, placed), filter.Fits(k, alone)) << rules[k]->text.code << " " << line;
    }
  }
}

}  // namespace
}  // namespace vorn::capture
