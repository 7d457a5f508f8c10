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

// IDs of up to eight digits whose hash falls in the first or the last `ends` slots of a table
// of `capacity`: their runs wrap around its end before and after it grows.
std::vector<std::string> IdsAtTheEnds(size_t capacity, size_t ends, size_t count, std::mt19937& random) {
  std::vector<std::string> ids;
  while (ids.size() < count) {
    std::string id = std::to_string(random() % 100000000);
    const size_t home = IdIndex::HashOf(id) & (capacity - 1);
    if (home < ends || home >= capacity - ends) ids.push_back(std::move(id));
  }
  return ids;
}

// Every key stays findable at its position as the index grows, whichever runs wrapped around
// the end of the table before or after, by one step as it fills or by several at once
// (Reserve).
TEST(IdIndex, EveryKeyStaysThroughGrowth) {
  std::mt19937 random(29);
  for (int round = 0; round < 300; ++round) {
    const size_t reserved = size_t{16} << (round % 4);
    // Crowded at both ends of the table they grow into, so runs wrap there.
    const std::vector<std::string> ids = IdsAtTheEnds(reserved * 2, 1 + round % 3, reserved, random);
    IdIndex index;
    Expected expected;
    for (size_t k = 0; k < ids.size(); ++k) {
      if (k == ids.size() / 2 && round % 5 == 0) index.Reserve(ids.size() * 8);
      index.SetFirst(ids[k], static_cast<IdIndex::Position>(k));
      expected.emplace(ids[k], static_cast<IdIndex::Position>(k));
      ASSERT_NO_FATAL_FAILURE(ExpectAgrees(index, expected, ids, round));
    }
    // Erasing after growth still finds the keys moved back.
    for (size_t k = 0; k < ids.size(); k += 3) {
      index.Erase(ids[k]);
      expected.erase(ids[k]);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectAgrees(index, expected, ids, round));
  }
}

// A copy holds the same keys and goes its own way; a moved index leaves an empty one.
TEST(IdIndex, CopiesAndMovesKeepTheKeys) {
  IdIndex index;
  for (int k = 0; k < 1000; ++k) index.Set(std::to_string(k), k);
  IdIndex copy = index;
  copy.Set("1", 7);
  copy.Erase("2");
  EXPECT_EQ(index.Find("1"), 1);
  EXPECT_EQ(index.Find("2"), 2);
  EXPECT_EQ(copy.Find("1"), 7);
  EXPECT_FALSE(copy.Find("2"));
  EXPECT_EQ(copy.Find("999"), 999);
  copy = index;
  EXPECT_EQ(copy.Find("2"), 2);
  IdIndex moved = std::move(copy);
  EXPECT_EQ(moved.Find("999"), 999);
  EXPECT_FALSE(copy.Find("999"));  // a moved index is left empty
  copy.Set("X", 3);
  EXPECT_EQ(copy.Find("X"), 3);
  moved = IdIndex();
  EXPECT_FALSE(moved.Find("999"));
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
