/*
 * Turns nested shared and exclusive holds into one flock on a lock file beside the data file. A
 * Hold raises a counter through Acquire and lowers it through Release; both then call Apply, which
 * compares the counters with applied_ and asks the kernel only when the needed mode changes. The
 * lock file is opened at the first need and stays open between holds. Its content is the
 * generation count, read and raised through the same descriptor.
 */
#include "ledger/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <thread>
#include <utility>

#include "ledger/file_io.h"

namespace vorn::ledger {
namespace {

LockWait& ProcessWait() {
  static LockWait wait;
  return wait;
}

// An exclusive hold outweighs any number of shared ones: counts 2 and 1 give 2, and once the
// exclusive one ends, 2 and 0 give 1.
int Wanted(int shared, int exclusive) { return exclusive > 0 ? 2 : shared > 0 ? 1 : 0; }

// One try, or the wait for the lock as the process waits: a few short tries first, then the
// notice and a wait in the kernel.
LockStatus Lock(int fd, int op, const std::filesystem::path& data_file, int& error) {
  const LockWait& wait = ProcessWait();
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (::flock(fd, op | LOCK_NB) == 0) return LockStatus::Held;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) break;
    if (!wait.wait) return LockStatus::Busy;
    if (std::chrono::steady_clock::now() - start >= wait.notice_after) {
      if (wait.on_waiting) wait.on_waiting(data_file);
      int rc = 0;
      do rc = ::flock(fd, op);
      while (rc != 0 && errno == EINTR);
      if (rc == 0) return LockStatus::Held;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  error = errno;
  return LockStatus::Failed;
}

// The lock file is still the one at its name (a lock on a file since removed protects
// nothing).
bool StillNamed(int fd, const std::filesystem::path& path) {
  struct stat open_file {};
  struct stat named {};
  // lstat does not follow a link, so a link put at the name has another inode and does not match.
  return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

}  // namespace

void SetLockWait(LockWait wait) { ProcessWait() = std::move(wait); }

std::filesystem::path LockFileOf(const std::filesystem::path& data_file) {
  auto lock = LinkTarget(data_file);
  lock += ".lock";
  return lock;
}

FolderLock::~FolderLock() { CloseFile(); }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this == &other) return *this;
  CloseFile();
  data_file_ = std::move(other.data_file_);
  // The emptied descriptor keeps the other's destructor from closing the file taken over here.
  fd_ = std::exchange(other.fd_, -1);
  writable_ = other.writable_;
  applied_ = std::exchange(other.applied_, 0);
  return *this;
}

void FolderLock::Retarget(std::filesystem::path data_file) {
  if (shared_ + exclusive_ > 0 || data_file == data_file_) return;
  CloseFile();
  data_file_ = std::move(data_file);
}

FolderLock::Hold::Hold(FolderLock& lock, LockMode mode)
    : lock_(&lock), mode_(mode), status_(lock.Acquire(mode, error_)) {}

FolderLock::Hold::Hold(Hold&& other) noexcept
    : lock_(other.lock_), mode_(other.mode_), error_(other.error_), status_(other.status_) {
  // Only a Held status releases, so the moved-from hold must lose it or the count would drop
  // twice.
  other.status_ = LockStatus::Failed;
}

FolderLock::Hold::~Hold() {
  if (status_ == LockStatus::Held) lock_->Release(mode_);
}

LockStatus FolderLock::Acquire(LockMode mode, int& error) {
  (mode == LockMode::Exclusive ? exclusive_ : shared_) += 1;
  // Apply works from the counters, so the request is counted first and taken back when refused, as
  // such a Hold never calls Release.
  const LockStatus status = Apply(error);
  if (status != LockStatus::Held) (mode == LockMode::Exclusive ? exclusive_ : shared_) -= 1;
  return status;
}

void FolderLock::Release(LockMode mode) {
  (mode == LockMode::Exclusive ? exclusive_ : shared_) -= 1;
  int error = 0;
  Apply(error);
}

LockStatus FolderLock::Apply(int& error) {
  const int wanted = Wanted(shared_, exclusive_);
  if (wanted == applied_) return LockStatus::Held;
  if (wanted == 0) {
    if (fd_ >= 0) ::flock(fd_, LOCK_UN);
    applied_ = 0;
    return LockStatus::Held;
  }
  for (;;) {
    // When the open is refused, a shared request is granted with fd_ at -1 and applied_ at 0; its
    // release then finds nothing to unlock.
    if (fd_ < 0 && !OpenFile(error)) {
      // A folder where no lock file can be made cannot be written either: a read goes on.
      if (wanted == 1 && (error == EACCES || error == EROFS)) return LockStatus::Held;
      return LockStatus::Failed;
    }
    const LockStatus status = Lock(fd_, wanted == 2 ? LOCK_EX : LOCK_SH, data_file_, error);
    if (status != LockStatus::Held) {
      // A refused raise has lost the lower lock in the kernel: take it back when it is free.
      if (applied_ == 1 && ::flock(fd_, LOCK_SH | LOCK_NB) != 0) applied_ = 0;
      return status;
    }
    // Checked only when nothing was held before: closing the file during a raise would drop the
    // lock an outer hold relies on.
    if (applied_ != 0 || StillNamed(fd_, LockFileOf(data_file_))) break;
    CloseFile();  // removed or replaced while we waited: lock the file that has the name now
  }
  applied_ = wanted;
  return LockStatus::Held;
}

bool FolderLock::OpenFile(int& error) {
  const auto path = LockFileOf(data_file_);
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  writable_ = fd_ >= 0;
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
    // flock needs no write access, so an existing lock file can still be locked read-only. The
    // first errno is put back because a missing file would give ENOENT here, which Apply does not
    // let a read pass.
    const int first = errno;
    fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) errno = first;
  }
  if (fd_ < 0) {
    error = errno;
    return false;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    CloseFile();
    error = EINVAL;
    return false;
  }
  return true;
}

void FolderLock::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  applied_ = 0;
}

std::uint64_t FolderLock::Generation() const {
  if (fd_ < 0) return 0;
  char text[24] = {};
  const ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
  std::uint64_t generation = 0;
  // Parsing stops at the newline, so "41\n" gives 41; an empty file leaves 0.
  if (n > 0) std::from_chars(text, text + n, generation);
  return generation;
}

void FolderLock::RaiseGeneration() {
  if (fd_ < 0 || !writable_ || exclusive_ == 0) return;
  const std::string text = std::to_string(Generation() + 1) + "\n";
  if (::pwrite(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
    // The cut removes what a longer older text left behind the new one, and comes only after a
    // complete write.
    [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(text.size()));
  }
}

std::string FolderLock::RefusalMessage(const Hold& hold) const {
  if (hold.status() == LockStatus::Busy) {
    return data_file_.string() + " は、ほかのプログラムが使用中です。";
  }
  return LockFileOf(data_file_).string() + " をロックできません。\n" + std::strerror(hold.error());
}

}  // namespace vorn::ledger
