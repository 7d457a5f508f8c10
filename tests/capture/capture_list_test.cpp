// The vector list behind the command-line program: its ID index keeps "the first line with
// the ID wins" through every change.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <random>
#include <string>

#include "capture/capture_list.h"
#include "capture/capture_parser.h"

namespace vorn::capture {
namespace {

std::string Line(std::string_view id, std::string_view tag) {
  std::string line = "       " + std::string(id);
  line.resize(16, ' ');
  return line + std::string(tag);
}

TEST(VectorCaptureList, FirstLineWithTheIdWins) {
  VectorCaptureList list;
  list.Append(Line("AAA", "1"));
  list.Append(Line("BBB", "2"));
  EXPECT_EQ(list.FirstWithId("AAA"), 0);  // the index is built here
  list.Append(Line("AAA", "3"));
  list.Append(Line("CCC", "4"));
  EXPECT_EQ(list.FirstWithId("AAA"), 0);
  EXPECT_EQ(list.FirstWithId("CCC"), 3);
  EXPECT_EQ(list.FirstWithId("ZZZ"), std::nullopt);

  list.RemoveFirst();  // the next AAA line takes over
  EXPECT_EQ(list.FirstWithId("AAA"), 1);
  EXPECT_EQ(list.FirstWithId("BBB"), 0);
  list.RemoveLast();
  EXPECT_EQ(list.FirstWithId("CCC"), std::nullopt);
  list.Replace(1, Line("DDD", "3"));
  EXPECT_EQ(list.FirstWithId("AAA"), std::nullopt);
  EXPECT_EQ(list.FirstWithId("DDD"), 1);
  list.Replace(0, Line("DDD", "2"));
  EXPECT_EQ(list.FirstWithId("DDD"), 0);
  list.Clear();
  EXPECT_EQ(list.FirstWithId("DDD"), std::nullopt);
  list.Append(Line("DDD", "5"));
  EXPECT_EQ(list.FirstWithId("DDD"), 0);
}

TEST(VectorCaptureList, KeepsEveryLineThroughLongRunsOfChanges) {
  // Enough replacing and removing that the stored bytes are rebuilt many times.
  VectorCaptureList list;
  std::vector<std::string> model;
  std::mt19937 random(7);
  for (int step = 0; step < 200000; ++step) {
    const std::string line = std::string(random() % 90, 'a' + static_cast<char>(step % 26));
    const unsigned op = model.empty() ? 0 : random() % 5;
    if (op <= 1) {
      list.Append(line);
      model.push_back(line);
    } else if (op == 2) {
      const int k = static_cast<int>(random() % model.size());
      list.Replace(k, line);
      model[static_cast<size_t>(k)] = line;
    } else if (op == 3) {
      list.RemoveFirst();
      model.erase(model.begin());
    } else {
      list.RemoveLast();
      model.pop_back();
    }
  }
  ASSERT_EQ(list.lines(), model);
}

// The lines' places lie in pieces that never move: a list that grows and shrinks at both
// ends across many of them keeps every line, its handle flag, and the first line of each ID.
TEST(VectorCaptureList, KeepsEveryLineAsItGrowsAndShrinksAtBothEndsAcrossPieces) {
  VectorCaptureList list;
  std::deque<std::string> model;
  int next = 0;
  const auto append = [&](int count) {
    for (int k = 0; k < count; ++k, ++next) {
      // Every third line with a handle; each ID on two lines, some way apart.
      std::string line = Line(std::to_string(next / 2 % 7919 + next % 2 * 7919), next % 3 == 0 ? "Handle" : "");
      list.Append(line);
      model.push_back(std::move(line));
    }
  };
  const auto check = [&](int phase) {
    ASSERT_EQ(list.Count(), static_cast<int>(model.size())) << phase;
    for (size_t k = 0; k < model.size(); ++k) {
      ASSERT_EQ(list.Line(static_cast<int>(k)), model[k]) << phase << " " << k;
      ASSERT_EQ(list.HasHandle(static_cast<int>(k)), HasCapturedHandle(model[k])) << phase << " " << k;
    }
    for (size_t k = 0; k < model.size(); k += 97) {
      const std::string_view id = CapturedId(model[k]);
      const auto first = std::find_if(model.begin(), model.end(),
                                      [&](const std::string& line) { return CapturedId(line) == id; });
      ASSERT_EQ(list.FirstWithId(id), static_cast<int>(first - model.begin())) << phase << " " << k;
    }
  };
  // phase: lines appended, then removed from the front, then from the back
  const int phases[][3] = {{10000, 0, 0}, {0, 4095, 0}, {3000, 1, 0}, {0, 0, 4097},
                           {9000, 8192, 0}, {0, 0, 1}, {1, 0, 0}, {0, 100, 4000}};
  for (int phase = 0; phase < static_cast<int>(std::size(phases)); ++phase) {
    append(phases[phase][0]);
    for (int k = 0; k < phases[phase][1]; ++k) {
      list.RemoveFirst();
      model.pop_front();
    }
    for (int k = 0; k < phases[phase][2]; ++k) {
      list.RemoveLast();
      model.pop_back();
    }
    ASSERT_NO_FATAL_FAILURE(check(phase));
  }
  // Emptied from either end, it fills again.
  while (!model.empty()) {
    list.RemoveFirst();
    model.pop_front();
  }
  append(5000);
  ASSERT_NO_FATAL_FAILURE(check(100));
  while (!model.empty()) {
    list.RemoveLast();
    model.pop_back();
  }
  append(4097);
  ASSERT_NO_FATAL_FAILURE(check(101));
}

// A reader tells by the count whether anything changed the list since it last looked.
TEST(VectorCaptureList, CountsEveryChange) {
  VectorCaptureList list;
  std::uint64_t before = *list.Changes();
  const auto changed = [&] {
    const std::uint64_t now = *list.Changes();
    const bool grew = now > before;
    before = now;
    return grew;
  };
  list.Append(Line("AAA", "1"));
  EXPECT_TRUE(changed());
  list.Append(Line("BBB", "2"));
  list.FirstWithId("AAA");
  list.Reserve(100);
  EXPECT_TRUE(changed());  // the append; neither the look-up nor the room
  EXPECT_FALSE(changed());
  list.Replace(0, Line("AAA", "3"));
  EXPECT_TRUE(changed());
  list.RemoveFirst();
  EXPECT_TRUE(changed());
  list.RemoveLast();
  EXPECT_TRUE(changed());
  list.Clear();
  EXPECT_TRUE(changed());
  // A list that keeps no count says so.
  class Uncounted final : public CaptureList {
   public:
    int Count() const override { return 0; }
    std::string_view Line(int) const override { return {}; }
    void Append(std::string_view) override {}
    void Replace(int, std::string) override {}
    void RemoveFirst() override {}
    void RemoveLast() override {}
    void Clear() override {}
    std::optional<int> FirstWithId(std::string_view) const override { return std::nullopt; }
  };
  EXPECT_EQ(Uncounted().Changes(), std::nullopt);
}

TEST(StripLineEnds, RemovesLineEndsAndBlanksFromBothEnds) {
  std::string text = "\r\n  ABC12345 name \r\n";
  StripLineEnds(text);
  EXPECT_EQ(text, "ABC12345 name");
  std::string many = "\n\n\n\n\n\nX\n\n\n\n\n\n";
  StripLineEnds(many);
  EXPECT_EQ(many, "\nX\n");
  std::string inner = "A\r\nB";
  StripLineEnds(inner);
  EXPECT_EQ(inner, "A\r\nB");
}

}  // namespace
}  // namespace vorn::capture
