/*
 * Checks the file-writing functions under the ledger against real links, pipes, devices, modes and
 * owners. The FileRole passed with a path decides how a link or a special file there is treated:
 * followed, replaced, written in place or refused. Most tests set up one such path in the program
 * folder, write through it, and then look at the bytes, the kind of file, the mode and the names
 * left in the folder. Where a write is refused, errno carries the reason and has to be read before
 * another call changes it.
 */
#include "ledger/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vorn::ledger {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// Uses lstat, so a link would show its own mode and not its target's. The file type bits are kept,
// which is why the expected values are written as S_IFREG | mode.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

// Every name in the folder, to show that no temporary file was left behind.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Sets the umask for a scope and puts the old one back on the way out, even when an ASSERT leaves
// the test early. The umask belongs to the whole process, so without this it would carry over into
// later tests.
class Umask {
 public:
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }

 private:
  mode_t old_;
};

// Gives each test a fresh folder with two subfolders: prog, where the written paths lie, and sync,
// where links out of it lead.
class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir_ / "prog");
    fs::create_directory(dir_ / "sync");
  }
  testing::TempDir dir_;
};

TEST_F(FileIo, ALinkedStoreOrOutputIsWrittenThroughToItsTargetAndStaysALink) {
  for (const FileRole role : {FileRole::Store, FileRole::Output}) {
    WriteBytes(dir_ / "sync" / "vorn.dat", "old");
    ::chmod((dir_ / "sync" / "vorn.dat").c_str(), 0640);
    // A chain of two links, the first relative.
    fs::create_symlink(dir_ / "sync" / "vorn.dat", dir_ / "sync" / "hop");
    // The relative target is resolved from the link's folder, not the working directory:
    // prog/../sync/hop, then on to sync/vorn.dat.
    fs::create_symlink("../sync/hop", dir_ / "prog" / "vorn.dat");

    ASSERT_TRUE(ReplaceFileAtomically(dir_ / "prog" / "vorn.dat", "new", role));
    EXPECT_TRUE(fs::is_symlink(dir_ / "prog" / "vorn.dat"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "sync" / "hop"));
    EXPECT_EQ(ReadBytes(dir_ / "sync" / "vorn.dat"), "new");
    // The mode set above survives, although the contents were replaced.
    EXPECT_EQ(ModeOf(dir_ / "sync" / "vorn.dat"), S_IFREG | 0640);
    EXPECT_EQ(Names(dir_ / "prog"), std::vector<std::string>{"vorn.dat"});
    EXPECT_EQ(Names(dir_ / "sync"), (std::vector<std::string>{"hop", "vorn.dat"}));
    // The links go so that the next role can create them again; create_symlink fails on a name
    // that exists.
    fs::remove(dir_ / "prog" / "vorn.dat");
    fs::remove(dir_ / "sync" / "hop");
  }
}

// The link's target need not exist yet: the write creates it in sync and the link stays, so a
// settings file can be linked before its first write.
TEST_F(FileIo, ADanglingLinkOfAStoreCreatesItsTarget) {
  fs::create_symlink(dir_ / "sync" / "VORN_E.INI", dir_ / "prog" / "VORN_E.INI");
  ASSERT_TRUE(ReplaceFileAtomically(dir_ / "prog" / "VORN_E.INI", "[System]\r\n", FileRole::Store));
  EXPECT_TRUE(fs::is_symlink(dir_ / "prog" / "VORN_E.INI"));
  EXPECT_EQ(ReadBytes(dir_ / "sync" / "VORN_E.INI"), "[System]\r\n");
}

// Two roles that never write through a link, each in its own way. Inside refuses with ELOOP and
// leaves the link, for replacing and appending alike; Working puts a regular file in the link's
// place. The passwd file must keep its bytes in both cases.
TEST_F(FileIo, ALinkInsideAFolderIsRefusedAndAWorkingNameIsReplacedNeverFollowed) {
  WriteBytes(dir_ / "sync" / "passwd", "root:x:0:0");
  fs::create_symlink(dir_ / "sync" / "passwd", dir_ / "prog" / "K0000001.TXT");
  EXPECT_FALSE(ReplaceFileAtomically(dir_ / "prog" / "K0000001.TXT", "note", FileRole::Inside));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_FALSE(AppendToFile(dir_ / "prog" / "K0000001.TXT", "note", FileRole::Inside));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_TRUE(fs::is_symlink(dir_ / "prog" / "K0000001.TXT"));

  fs::create_symlink(dir_ / "sync" / "passwd", dir_ / "prog" / "vorn.dat.journal");
  ASSERT_TRUE(ReplaceFileAtomically(dir_ / "prog" / "vorn.dat.journal", "journal", FileRole::Working));
  EXPECT_FALSE(fs::is_symlink(dir_ / "prog" / "vorn.dat.journal"));
  EXPECT_EQ(ReadBytes(dir_ / "prog" / "vorn.dat.journal"), "journal");
  EXPECT_EQ(ReadBytes(dir_ / "sync" / "passwd"), "root:x:0:0");
}

TEST_F(FileIo, AFifoReceivesAnOutputInPlaceAndIsRefusedAsAStore) {
  const fs::path fifo = dir_ / "prog" / "out.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO blocks until the other end is opened too, so the reader runs on its own thread
  // while the write below goes on.
  auto received = std::async(std::launch::async, [&] { return ReadBytes(fifo); });
  EXPECT_TRUE(ReplaceFileAtomically(fifo, "0001 line\r\n", FileRole::Output));
  EXPECT_EQ(received.get(), "0001 line\r\n");
  EXPECT_TRUE(fs::is_fifo(fifo));

  // Refused before anything is opened for writing: no reader is needed to find out.
  for (const FileRole role : {FileRole::Store, FileRole::Inside}) {
    EXPECT_FALSE(ReplaceFileAtomically(fifo, "records", role));
    EXPECT_EQ(errno, kNotRegularFile);
    EXPECT_FALSE(AppendToFile(fifo, "note", role));
  }
  // No reader is waiting here either, so an attempt to open the FIFO for writing would hang the
  // test.
  EXPECT_FALSE(WriteAtOffset(fifo, 0, "record"));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Names(dir_ / "prog"), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(ErrorText(kNotRegularFile), "Not a regular file");
}

TEST_F(FileIo, ADescriptorLinkIsWrittenInPlace) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  // On Linux this name is a link to the open descriptor itself. A pipe has no folder entry that a
  // rename could replace, so the bytes have to be written into it.
  const fs::path link = "/proc/self/fd/" + std::to_string(pipe_fds[1]);
  EXPECT_TRUE(ReplaceFileAtomically(link, "through the pipe", FileRole::Output));
  ::close(pipe_fds[1]);
  char buffer[64] = {};
  // "through the pipe" is 16 bytes. The buffer starts zeroed, so the string built from it ends
  // after them.
  EXPECT_EQ(::read(pipe_fds[0], buffer, sizeof buffer), 16);
  EXPECT_EQ(std::string(buffer), "through the pipe");
  ::close(pipe_fds[0]);

  // A file opened as ">>" opens it, behind /dev/fd/N: appended to, never replaced.
  const fs::path log = dir_ / "prog" / "log.txt";
  WriteBytes(log, "earlier\n");
  // On Linux, opening /dev/fd/N for a regular file gives a new open file with its own offset and
  // flags. A plain reopen would start at byte 0 and write over "earlier", so the append mode of
  // this descriptor has to be honoured.
  const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  struct stat before {};
  ::stat(log.c_str(), &before);
  EXPECT_TRUE(ReplaceFileAtomically("/dev/fd/" + std::to_string(fd), "export\n", FileRole::Output));
  ::close(fd);
  struct stat after {};
  ::stat(log.c_str(), &after);
  // The same inode shows that the file was written to and not swapped for a new one by a rename.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadBytes(log), "earlier\nexport\n");
}

TEST_F(FileIo, ADeviceIsWrittenInPlaceWithItsErrorsAndNeverReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "private device nodes need root";
  const fs::path full = dir_ / "prog" / "full";
  const fs::path null = dir_ / "prog" / "null";
  // On Linux, character device 1,7 is /dev/full, where each write fails with ENOSPC, and 1,3 is
  // /dev/null. Nodes of the test's own keep the system's devices out of reach if a write should
  // replace one.
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  EXPECT_FALSE(ReplaceFileAtomically(full, "bytes", FileRole::Output));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(ReplaceFileAtomically(null, "bytes", FileRole::Output));
  EXPECT_FALSE(ReplaceFileAtomically(null, "bytes", FileRole::Store));
  EXPECT_EQ(errno, kNotRegularFile);
  EXPECT_TRUE(fs::is_character_file(full));
  EXPECT_TRUE(fs::is_character_file(null));
  EXPECT_EQ(Names(dir_ / "prog"), (std::vector<std::string>{"full", "null"}));
}

TEST_F(FileIo, NewFilesGet0666LessTheUmaskAndReplacedOnesKeepTheirMode) {
  struct Case {
    mode_t umask;
    mode_t created;
  };
  // The expected mode is 0666 with the umask's bits cleared: 022 leaves 0644 and 077 leaves 0600.
  for (const Case c : {Case{022, 0644}, Case{077, 0600}}) {
    const Umask mask(c.umask);
    // Files left from the first umask would keep their mode, so the folder is made anew for the
    // second.
    fs::remove_all(dir_ / "prog");
    fs::create_directory(dir_ / "prog");
    ASSERT_TRUE(ReplaceFileAtomically(dir_ / "prog" / "export.txt", "x", FileRole::Output));
    ASSERT_TRUE(AppendToFile(dir_ / "prog" / "K1.TXT", "x", FileRole::Inside));
    ASSERT_TRUE(WriteAtOffset(dir_ / "prog" / "vorn.dat", 0, "x"));
    // The four writes above and here cover one function each, all on names that do not exist yet.
    ASSERT_TRUE(ReplaceFileVia(dir_ / "prog" / "new.dat", dir_ / "prog" / "VORN.$B$", "x"));
    for (const char* name : {"export.txt", "K1.TXT", "vorn.dat", "new.dat"}) {
      EXPECT_EQ(ModeOf(dir_ / "prog" / name), S_IFREG | c.created) << name << " umask " << c.umask;
    }
    // Kept whatever the umask says.
    ::chmod((dir_ / "prog" / "vorn.dat").c_str(), 0664);
    // Group write, 0664, is a mode that neither umask would give a new file, so it can only come
    // from the file being replaced.
    ASSERT_TRUE(ReplaceFileAtomically(dir_ / "prog" / "vorn.dat", "y", FileRole::Store));
    EXPECT_EQ(ModeOf(dir_ / "prog" / "vorn.dat"), S_IFREG | 0664);
    ASSERT_TRUE(ReplaceFileVia(dir_ / "prog" / "vorn.dat", dir_ / "prog" / "VORN.$B$", "z"));
    EXPECT_EQ(ModeOf(dir_ / "prog" / "vorn.dat"), S_IFREG | 0664);
  }
}

TEST_F(FileIo, AReplacedFileKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
  const fs::path file = dir_ / "prog" / "vorn.dat";
  WriteBytes(file, "old");
  ASSERT_EQ(::chown(file.c_str(), 1234, 5678), 0);
  // A replacement made as a new file would belong to root, who runs this test; the owner and group
  // have to be carried over from the old one.
  ASSERT_TRUE(ReplaceFileAtomically(file, "new", FileRole::Store));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
}

// Root may write to a file whatever its mode says, so the system would not stop these writes when
// the test runs as root. The refusal has to come from looking at the mode bits.
TEST_F(FileIo, AFileWithoutWritePermissionIsRefusedByEveryWriteEvenForRoot) {
  const fs::path file = dir_ / "prog" / "vorn.dat";
  WriteBytes(file, "kept");
  ::chmod(file.c_str(), 0444);
  for (const FileRole role : {FileRole::Store, FileRole::Output, FileRole::Inside}) {
    EXPECT_FALSE(ReplaceFileAtomically(file, "lost", role));
    EXPECT_EQ(errno, EACCES);
    // Cleared so that the EACCES of this role cannot pass for that of the next.
    errno = 0;
  }
  EXPECT_FALSE(ReplaceFileVia(file, dir_ / "prog" / "VORN.$B$", "lost"));
  EXPECT_EQ(errno, EACCES);
  EXPECT_FALSE(WriteAtOffset(file, 0, "lost"));
  EXPECT_EQ(errno, EACCES);
  EXPECT_FALSE(AppendToFile(file, "lost", FileRole::Store));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(ReadBytes(file), "kept");
  EXPECT_EQ(ModeOf(file), S_IFREG | 0444);
  EXPECT_EQ(Names(dir_ / "prog"), std::vector<std::string>{"vorn.dat"});
}

TEST_F(FileIo, AWorkingFileIsMadeAfreshAndNeverThroughALink) {
  const fs::path working = dir_ / "prog" / "VORN.$A$";
  const fs::path data = dir_ / "prog" / "vorn.dat";
  WriteBytes(data, "old");
  // Longer than the new contents, so that writing over it without emptying it first would leave a
  // visible tail in the data file.
  WriteBytes(working, "a stale working file from a killed run, longer than the new one");
  ASSERT_TRUE(ReplaceFileVia(data, working, "new"));
  EXPECT_EQ(ReadBytes(data), "new");
  EXPECT_FALSE(fs::exists(working));

  WriteBytes(dir_ / "sync" / "important.conf", "important");
  fs::create_symlink(dir_ / "sync" / "important.conf", working);
  // A stale regular file is cleared away, but a link under the working name stops the write with
  // EEXIST. Neither the link's target nor the data file may change.
  EXPECT_FALSE(ReplaceFileVia(data, working, "newer"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ReadBytes(dir_ / "sync" / "important.conf"), "important");
  EXPECT_EQ(ReadBytes(data), "new");
  EXPECT_FALSE(fs::is_symlink(data));
}

TEST_F(FileIo, AWorkingFileGoesBesideTheTargetOfALinkedLedger) {
  WriteBytes(dir_ / "sync" / "vorn.dat", "old");
  fs::create_symlink(dir_ / "sync" / "vorn.dat", dir_ / "prog" / "vorn.dat");
  // The data file is a link into sync. The new bytes must reach its target, the link must stay,
  // and sync may hold no working file afterwards.
  ASSERT_TRUE(ReplaceFileVia(dir_ / "prog" / "vorn.dat", dir_ / "prog" / "VORN.$B$", "new"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "prog" / "vorn.dat"));
  EXPECT_EQ(ReadBytes(dir_ / "sync" / "vorn.dat"), "new");
  EXPECT_EQ(Names(dir_ / "sync"), std::vector<std::string>{"vorn.dat"});

  // Offset 3 is the end of "new", so the write extends the target to "newer", again through the
  // link.
  ASSERT_TRUE(WriteAtOffset(dir_ / "prog" / "vorn.dat", 3, "er"));
  EXPECT_EQ(ReadBytes(dir_ / "sync" / "vorn.dat"), "newer");
  EXPECT_TRUE(fs::is_symlink(dir_ / "prog" / "vorn.dat"));
}

}  // namespace
}  // namespace vorn::ledger
