/*
 * Checks a file lock through two FolderLock objects on one path, which compete as two programs
 * would. A Hold is scoped, so the braces in each test decide when a lock is given up, and a
 * refused Hold carries the reason in its status. The lock lives in a ".lock" file beside the data
 * file, which also stores the generation number that tells other holders of a change.
 */
#include "ledger/folder_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "support/test_support.h"

namespace vorn::ledger {
namespace {

using testing::ReadBytes;
using testing::TempDir;

// Two locks of one file in one process stand for two processes: flock locks of separate
// opens conflict as those of separate processes do.
class FolderLockTest : public ::testing::Test {
 protected:
  // Both sides run on one thread, so a Hold that waited for the other would never return. With
  // waiting off, a conflict comes back as Busy at once.
  void SetUp() override { SetLockWait({.wait = false, .on_waiting = {}}); }
  // The wait setting outlives the fixture, so the defaults are put back for later tests in this
  // process.
  void TearDown() override { SetLockWait({}); }

  TempDir dir;
  FolderLock mine{dir / "vorn.dat"};
  FolderLock theirs{dir / "vorn.dat"};
};

TEST_F(FolderLockTest, ReadersShareWritersExcludeEveryone) {
  {
    const FolderLock::Hold a(mine, LockMode::Shared);
    const FolderLock::Hold b(theirs, LockMode::Shared);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    // `theirs` already reads through `b`; it is the shared hold of `mine` that stops the raise.
    const FolderLock::Hold writer(theirs, LockMode::Exclusive);  // raising past a reader
    EXPECT_EQ(writer.status(), LockStatus::Busy);
  }
  const FolderLock::Hold writer(mine, LockMode::Exclusive);
  ASSERT_TRUE(writer);
  // Each unnamed Hold ends with its own statement, so one attempt cannot influence the next.
  EXPECT_EQ(FolderLock::Hold(theirs, LockMode::Shared).status(), LockStatus::Busy);
  EXPECT_EQ(FolderLock::Hold(theirs, LockMode::Exclusive).status(), LockStatus::Busy);
  EXPECT_EQ(theirs.RefusalMessage(FolderLock::Hold(theirs, LockMode::Shared)),
            (dir / "vorn.dat").string() + " は、ほかのプログラムが使用中です。");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "vorn.dat.lock"));
}

TEST_F(FolderLockTest, HoldsNestAndTheLockEndsWithTheOutermost) {
  {
    const FolderLock::Hold outer(mine, LockMode::Exclusive);
    {
      const FolderLock::Hold inner(mine, LockMode::Exclusive);
      const FolderLock::Hold read(mine, LockMode::Shared);
      EXPECT_TRUE(inner);
      EXPECT_TRUE(read);
    }
    // The end of the two inner holds must leave the outer exclusive lock in force, not drop or
    // lower it.
    EXPECT_TRUE(mine.HeldExclusively());
    EXPECT_FALSE(FolderLock::Hold(theirs, LockMode::Shared));
  }
  {
    const FolderLock::Hold read(mine, LockMode::Shared);
    {
      const FolderLock::Hold raised(mine, LockMode::Exclusive);
      EXPECT_TRUE(raised);
      EXPECT_FALSE(FolderLock::Hold(theirs, LockMode::Shared));
    }
    // Lowered again: others may read, not write.
    EXPECT_TRUE(FolderLock::Hold(theirs, LockMode::Shared));
    EXPECT_FALSE(FolderLock::Hold(theirs, LockMode::Exclusive));
  }
  EXPECT_TRUE(FolderLock::Hold(theirs, LockMode::Exclusive));
}

TEST_F(FolderLockTest, EveryChangeRaisesTheGenerationOthersSee) {
  EXPECT_EQ(theirs.Generation(), 0u);
  for (int i = 0; i < 2; ++i) {
    const FolderLock::Hold writer(mine, LockMode::Exclusive);
    mine.RaiseGeneration();
  }
  const FolderLock::Hold read(theirs, LockMode::Shared);
  EXPECT_EQ(theirs.Generation(), 2u);
  // The count is kept in the lock file as decimal text and a newline, which is how a separate open
  // can read it.
  EXPECT_EQ(ReadBytes(dir / "vorn.dat.lock"), "2\n");
}

TEST_F(FolderLockTest, ALockFileRemovedWhileWaitedForIsLockedAgainByItsName) {
  {
    const FolderLock::Hold writer(mine, LockMode::Exclusive);
  }
  std::filesystem::remove(dir / "vorn.dat.lock");
  const FolderLock::Hold writer(theirs, LockMode::Exclusive);  // creates it afresh
  ASSERT_TRUE(writer);
  // `mine` still has the removed file open: it must not think itself alone.
  EXPECT_EQ(FolderLock::Hold(mine, LockMode::Shared).status(), LockStatus::Busy);
}

// A ledger kept in a synced folder and linked from two program folders is one ledger.
TEST_F(FolderLockTest, ProgramFoldersLinkingOneDataFileShareItsLock) {
  for (const char* folder : {"sync", "a", "b"}) std::filesystem::create_directory(dir / folder);
  testing::WriteBytes(dir / "sync" / "vorn.dat", "");
  std::filesystem::create_symlink("../sync/vorn.dat", dir / "a" / "vorn.dat");
  // The chain b, a, sync must be followed to its end: stopping at the first link would put b's
  // lock file in folder a.
  std::filesystem::create_symlink(dir / "a" / "vorn.dat", dir / "b" / "vorn.dat");  // a link to the link
  FolderLock a(dir / "a" / "vorn.dat");
  FolderLock b(dir / "b" / "vorn.dat");
  const FolderLock::Hold writer(a, LockMode::Exclusive);
  ASSERT_TRUE(writer);
  EXPECT_EQ(FolderLock::Hold(b, LockMode::Shared).status(), LockStatus::Busy);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "sync" / "vorn.dat.lock"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a" / "vorn.dat.lock"));
}

TEST_F(FolderLockTest, ALockFileThatIsNoRegularFileIsRefused) {
  // The link dangles on purpose: an open that followed it and created the file would leave
  // "elsewhere" behind. ELOOP is the error of an open that refuses to follow links.
  std::filesystem::create_symlink("elsewhere", dir / "vorn.dat.lock");
  const FolderLock::Hold hold(mine, LockMode::Exclusive);
  EXPECT_EQ(hold.status(), LockStatus::Failed);
  EXPECT_EQ(hold.error(), ELOOP);
  EXPECT_EQ(mine.RefusalMessage(hold), (dir / "vorn.dat.lock").string() + " をロックできません。\n" + std::strerror(ELOOP));
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

}  // namespace
}  // namespace vorn::ledger
