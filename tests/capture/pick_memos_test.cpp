/*
 * Checks that a PickMemoList acts like a vector of strings: order, empty slots and long texts
 * survive, and at() throws past the end.
 */
#include "capture/pick_memos.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vorn::capture {
namespace {

TEST(PickMemoList, KeepsEachSlotsTextInOrder) {
  PickMemoList memos = {"Memo1 : a\r\n", ""};
  memos.push_back(std::string(3000, 'x'));  // longer than a stored line of the list
  ASSERT_EQ(memos.size(), 3u);
  EXPECT_EQ(memos[0], "Memo1 : a\r\n");
  EXPECT_EQ(memos[1], "");
  EXPECT_EQ(memos.at(2), std::string(3000, 'x'));
  EXPECT_THROW(memos.at(3), std::out_of_range);
  EXPECT_TRUE(memos == (std::vector<std::string>{"Memo1 : a\r\n", "", std::string(3000, 'x')}));
  // The shared slots match here, so the differing count alone must make the lists unequal.
  EXPECT_FALSE(memos == (std::vector<std::string>{"Memo1 : a\r\n", ""}));
  memos.clear();
  EXPECT_TRUE(memos.empty());
}

}  // namespace
}  // namespace vorn::capture
