/*
 * Drives a followed file through real changes on disk, one poll after each, and checks both the
 * status and the bytes handed over; opening a path that is no regular file must fail.
 */
#include "capture/followed_file.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vorn::capture {
namespace {

using Status = FollowedFile::Status;

// Writes the old bytes back with the new ones after them, so what was already read stays the same
// and only the length grows.
void Append(const std::filesystem::path& path, std::string_view bytes) {
  vorn::testing::WriteBytes(path, vorn::testing::ReadBytes(path) + std::string(bytes));
}

TEST(FollowedFile, GrowthTruncationAndReplacementAreFollowed) {
  vorn::testing::TempDir dir;
  const auto log = dir / "session.log";
  vorn::testing::WriteBytes(log, "one\n");
  FollowedFile file(log);
  ASSERT_TRUE(file.Open());
  std::string bytes;
  EXPECT_EQ(file.Poll(bytes, 100), Status::Data);
  EXPECT_EQ(bytes, "one\n");
  EXPECT_EQ(file.Poll(bytes, 100), Status::Nothing);

  Append(log, "two\n");
  EXPECT_EQ(file.Poll(bytes, 100), Status::Data);
  // Only the four bytes past the first four: a poll goes on where the last ended, and the buffer
  // no longer holds "one".
  EXPECT_EQ(bytes, "two\n");

  vorn::testing::WriteBytes(log, "new\n");  // shorter than what was read: truncated
  // The restart is told by itself; the new text comes with the next poll.
  EXPECT_EQ(file.Poll(bytes, 100), Status::Restarted);
  EXPECT_EQ(file.Poll(bytes, 100), Status::Data);
  EXPECT_EQ(bytes, "new\n");

  // Rotated: the name stands for another file, which is read from its start.
  std::filesystem::rename(log, dir / "session.log.1");
  EXPECT_EQ(file.Poll(bytes, 100), Status::Nothing);  // missing for a while
  // At 19 bytes against the 4 read before, the length alone would look like growth.
  vorn::testing::WriteBytes(log, "rotated and longer\n");
  EXPECT_EQ(file.Poll(bytes, 100), Status::Restarted);
  EXPECT_EQ(file.Poll(bytes, 100), Status::Data);
  EXPECT_EQ(bytes, "rotated and longer\n");
}

TEST(FollowedFile, AMissingFileOrAFolderCannotBeOpened) {
  vorn::testing::TempDir dir;
  FollowedFile missing(dir / "none.log");
  EXPECT_FALSE(missing.Open());
  EXPECT_FALSE(missing.error().empty());
  FollowedFile folder(dir.path());
  EXPECT_FALSE(folder.Open());
}

}  // namespace
}  // namespace vorn::capture
