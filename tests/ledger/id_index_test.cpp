// The index by ID against a plain map, through long runs of changes: erasing moves later keys
// back, so every key stays findable however the runs of a probe wrap around the table.
#include "ledger/id_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace vorn::ledger {
namespace {

using Expected = std::map<std::string, IdIndex::Position>;

// Each of `ids` is found in `index` at its position in `expected`, and only those there.
void ExpectAgrees(const IdIndex& index, const Expected& expected, const std::vector<std::string>& ids,
                  int step) {
  for (const std::string& probe : ids) {
    const auto it = expected.find(probe);
    const auto found = index.Find(probe);
    ASSERT_EQ(found.has_value(), it != expected.end()) << "step " << step << ": " << probe;
    if (found) {
      ASSERT_EQ(*found, it->second) << probe;
    }
  }
}

TEST(IdIndex, AgreesWithAMapThroughRandomSetsAndErases) {
  std::mt19937 random(7);
  std::vector<std::string> ids;
  // Every length up to eight bytes.
  for (int k = 0; k < 300; ++k) ids.push_back(std::to_string(k * 7919).substr(0, k % 9));
  ids.push_back("");
  ids.push_back(std::string("A\0", 2));  // a zero byte is part of the ID, not its end
  ids.push_back("A");
  IdIndex index;
  Expected expected;
  for (int step = 0; step < 200000; ++step) {
    const std::string& id = ids[random() % ids.size()];
    if (random() % 3 == 0) {
      index.Erase(id);
      expected.erase(id);
    } else {
      index.Set(id, step);
      expected[id] = step;
    }
    if (step % 97 == 0) {
      ASSERT_NO_FATAL_FAILURE(ExpectAgrees(index, expected, ids, step));
    }
  }
}

// SetFirst keeps the earliest position an ID was given, through erases and plain sets too.
TEST(IdIndex, SetFirstKeepsTheEarliestPosition) {
  std::mt19937 random(13);
  std::vector<std::string> ids;
  for (int k = 0; k < 200; ++k) ids.push_back(std::to_string(k * 104729).substr(0, 1 + k % 8));
  IdIndex index;
  Expected expected;
  for (int step = 0; step < 100000; ++step) {
    const std::string& id = ids[random() % ids.size()];
    const auto position = static_cast<IdIndex::Position>(random() % 5000);
    const auto it = expected.find(id);
    switch (random() % 8) {
      case 0:
        index.Erase(id);
        expected.erase(id);
        break;
      case 1:
        index.Set(id, position);
        expected[id] = position;
        break;
      default:
        index.SetFirst(id, position);
        if (it == expected.end() || it->second > position) expected[id] = position;
    }
    if (step % 89 == 0) {
      ASSERT_NO_FATAL_FAILURE(ExpectAgrees(index, expected, ids, step));
    }
  }
}

TEST(IdIndex, LongerIdsAreNeverIndexed) {
  IdIndex index;
  index.Set("ABCDEFGHI", 1);
  index.SetFirst("ABCDEFGHI", 0);
  EXPECT_FALSE(index.Find("ABCDEFGHI"));
  index.Set("ABCDEFGH", 2);
  EXPECT_EQ(index.Find("ABCDEFGH"), 2);
  index.Clear();
  EXPECT_FALSE(index.Find("ABCDEFGH"));
}

}  // namespace
}  // namespace vorn::ledger
