#include "ledger/file_io.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

namespace vorn::ledger {
namespace {

constexpr std::string_view kTempMarker = ".vbtmp-";
constexpr size_t kTempRandomChars = 6;

FileFaults* g_faults = nullptr;

// True when an installed fault makes `op` fail now; errno is then set as a device sets it.
// Notes are made on several threads, and a fault counts their operations one at a time.
bool Faulted(FileOp op) {
  if (!g_faults) return false;
  static std::mutex counting;
  const std::lock_guard lock(counting);
  if (!g_faults->Fails(op)) return false;
  errno = op == FileOp::Write ? ENOSPC : EIO;
  return true;
}

// A failing device has often stored part of a write before it fails.
bool FaultedWrite(int fd, std::string_view bytes, off_t offset) {
  if (!Faulted(FileOp::Write)) return false;
  const std::string_view part = bytes.substr(0, bytes.size() / 2);
  if (!part.empty()) {
    [[maybe_unused]] const ssize_t n = offset < 0 ? ::write(fd, part.data(), part.size())
                                                  : ::pwrite(fd, part.data(), part.size(), offset);
  }
  errno = ENOSPC;
  return true;
}

bool Sync(int fd) { return !Faulted(FileOp::Sync) && ::fsync(fd) == 0; }

bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return !Faulted(FileOp::Rename) && ::rename(from.c_str(), to.c_str()) == 0;
}

// Where a whole-file write goes.
struct Target {
  std::filesystem::path path;  // the link's final target, or the path itself
  bool exists = false;
  struct stat st {};
  bool in_place = false;  // a special file of an Output: opened and written where it is
};

constexpr int kMaxLinkHops = 40;

mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("Umask:")) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// A link kept by /proc (/proc/self/fd/N, the end of /dev/stdout) names an open file, not a
// path that could be replaced.
bool IsDescriptorLink(const std::filesystem::path& link) {
  const auto folder = link.parent_path();
  struct statfs fs {};
  return ::statfs(folder.empty() ? "." : folder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The target of a write through every link at `path`; false with errno when there is none.
bool FollowLinks(const std::filesystem::path& path, Target& target) {
  std::filesystem::path at = path;
  for (int hops = 0;; ++hops) {
    if (::lstat(at.c_str(), &target.st) != 0) {
      if (errno != ENOENT) return false;
      target.path = at;
      return true;
    }
    if (!S_ISLNK(target.st.st_mode)) break;
    if (hops == kMaxLinkHops) {
      errno = ELOOP;
      return false;
    }
    if (IsDescriptorLink(at)) {
      if (::stat(path.c_str(), &target.st) != 0) return false;
      target.path = path;
      target.exists = true;
      target.in_place = true;
      return true;
    }
    std::string to(PATH_MAX, '\0');
    const ssize_t n = ::readlink(at.c_str(), to.data(), to.size());
    if (n < 0) return false;
    to.resize(static_cast<size_t>(n));
    at = std::filesystem::path(to).is_absolute() ? std::filesystem::path(to) : at.parent_path() / to;
  }
  target.path = at;
  target.exists = true;
  return true;
}

bool RefusedFor(int error) {
  errno = error;
  return false;
}

// The user may replace the file: the system's answer, and for root the file's own mode.
bool MayReplace(const Target& target) {
  if (::geteuid() == 0) return (target.st.st_mode & 0222) != 0 || RefusedFor(EACCES);
  return ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Where a whole-file write of `role` goes; false with errno when it is refused.
bool ResolveTarget(const std::filesystem::path& path, FileRole role, Target& target) {
  if (role == FileRole::Working || role == FileRole::Inside) {
    target.path = path;
    if (::lstat(path.c_str(), &target.st) != 0) return errno == ENOENT;
    target.exists = true;
    if (role == FileRole::Working) return true;
    if (S_ISLNK(target.st.st_mode)) return RefusedFor(ELOOP);
  } else if (!FollowLinks(path, target)) {
    return false;
  }
  if (!target.exists || target.in_place) return true;
  if (S_ISDIR(target.st.st_mode)) return RefusedFor(EISDIR);
  if (!S_ISREG(target.st.st_mode)) {
    if (role != FileRole::Output) return RefusedFor(kNotRegularFile);
    target.in_place = true;
    return true;
  }
  return MayReplace(target);
}

// The replaced file's mode and owner, or a new file's mode, for the written working file.
void TakeModeOf(int fd, const Target& target) {
  if (!target.exists) {
    ::fchmod(fd, 0666 & ~CurrentUmask());
    return;
  }
  mode_t mode = target.st.st_mode & 07777;
  // A file that cannot be given its owner back does not keep set-ID bits it had for him.
  if (::fchown(fd, target.st.st_uid, target.st.st_gid) != 0) mode &= ~mode_t(S_ISUID | S_ISGID);
  ::fchmod(fd, mode);
}

// Flushes, closes and renames the written working file over the target; removes it on
// failure.
bool FinishReplace(int fd, bool written, const std::filesystem::path& working, const Target& target) {
  if (written) TakeModeOf(fd, target);
  bool ok = written && Sync(fd);
  int error = errno;
  ok = ::close(fd) == 0 && ok;
  if (ok) {
    ok = Rename(working, target.path);
    error = errno;
  }
  if (!ok) {
    ::unlink(working.c_str());
    errno = error;  // the caller reports why, not the clean-up's result
    return false;
  }
  const auto folder = target.path.parent_path();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// A FIFO, a device, a socket or a descriptor link, written where it is; its errors are the
// write's. A regular file behind a descriptor link is appended to: whoever opened it (a
// shell's ">" or ">>") has already chosen whether it starts empty.
bool WriteInPlace(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = OpenForWriting(path, O_WRONLY | O_APPEND | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = WriteAll(fd, bytes) && ::fstat(fd, &st) == 0 && (!S_ISREG(st.st_mode) || Sync(fd));
  ok = ::close(fd) == 0 && ok;
  return ok;
}

// Opens a file for an in-place write: never blocking on a FIFO, refusing what is not a
// regular file the user may write.
int OpenRegularForWriting(const std::filesystem::path& path, int flags) {
  const int fd = OpenForWriting(path, flags | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENXIO) errno = kNotRegularFile;  // a FIFO without a reader, or a device
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !WritableRegularFile(st)) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool ReplaceResolved(const Target& target, std::string_view bytes) {
  const std::filesystem::path& path = target.path;
  std::string temp = (path.parent_path() / TempFileTemplate(path.filename().string())).string();
  if (Faulted(FileOp::Open)) return false;
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // Held until the file is renamed or removed: a clean-up never takes it for a leftover.
  ::flock(fd, LOCK_EX | LOCK_NB);
  return FinishReplace(fd, WriteAll(fd, bytes), temp, target);
}

bool IsTempSuffixChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  return Rename(from, to);
}

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

void InstallFileFaults(FileFaults* faults) { g_faults = faults; }

int OpenForWriting(const std::filesystem::path& path, int flags) {
  if (Faulted(FileOp::Open)) return -1;
  return ::open(path.c_str(), flags | O_CLOEXEC, 0666);
}

int OpenForWriting(int dir_fd, const std::string& name, int flags) {
  if (Faulted(FileOp::Open)) return -1;
  return ::openat(dir_fd, name.c_str(), flags | O_CLOEXEC, 0666);
}

bool WritableRegularFile(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return RefusedFor(S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile);
  if ((st.st_mode & 0222) == 0 && ::geteuid() == 0) return RefusedFor(EACCES);
  return true;
}

std::string ErrorText(int error) {
  return error == kNotRegularFile ? "Not a regular file" : std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
  if (FaultedWrite(fd, bytes, -1)) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  if (FaultedWrite(fd, bytes, offset)) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    offset += n;
  }
  return true;
}

bool SyncFileSystemOf(const std::filesystem::path& folder) {
  if (Faulted(FileOp::Sync)) return false;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::syncfs(fd) == 0;
  ::close(fd);
  return ok;
}

std::string TempFileTemplate(std::string_view name) {
  return "." + std::string(name) + std::string(kTempMarker) + std::string(kTempRandomChars, 'X');
}

bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes, FileRole role) {
  Target target;
  if (!ResolveTarget(path, role, target)) return false;
  if (target.in_place) return WriteInPlace(target.path, bytes);
  return ReplaceResolved(target, bytes);
}

std::filesystem::path LinkTarget(const std::filesystem::path& path) {
  Target target;
  if (!FollowLinks(path, target) || target.in_place) return path;
  return target.path;
}

std::optional<std::string> TempFileTarget(std::string_view temp_name) {
  const size_t tail = kTempMarker.size() + kTempRandomChars;
  if (temp_name.size() < 2 + tail || temp_name.front() != '.') return std::nullopt;
  const std::string_view marker = temp_name.substr(temp_name.size() - tail, kTempMarker.size());
  const std::string_view random = temp_name.substr(temp_name.size() - kTempRandomChars);
  if (marker != kTempMarker || !std::all_of(random.begin(), random.end(), IsTempSuffixChar)) {
    return std::nullopt;
  }
  return std::string(temp_name.substr(1, temp_name.size() - 1 - tail));
}

bool RemoveAbandonedTempFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool abandoned =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  const bool removed = abandoned && ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

bool ReplaceFileVia(const std::filesystem::path& path, const std::filesystem::path& working,
                    std::string_view bytes) {
  Target target;
  if (!ResolveTarget(path, FileRole::Store, target)) return false;
  const auto folder = target.path.parent_path();
  const std::filesystem::path work = folder / working.filename();
  struct stat st {};
  if (::lstat(work.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(work.c_str());
  const int fd = OpenForWriting(work, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd < 0) return false;
  return FinishReplace(fd, WriteAll(fd, bytes), work, target);
}

bool WriteAtOffset(const std::filesystem::path& path, std::uintmax_t offset, std::string_view bytes) {
  const int fd = OpenRegularForWriting(path, O_WRONLY | O_CREAT);
  if (fd < 0) return false;
  bool ok = WriteAllAt(fd, bytes, static_cast<off_t>(offset)) && Sync(fd);
  ok = ::close(fd) == 0 && ok;
  return ok;
}

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes, FileRole role) {
  const int no_link = role == FileRole::Inside ? O_NOFOLLOW : 0;
  const int fd = OpenRegularForWriting(path, O_WRONLY | O_CREAT | O_APPEND | no_link);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && Sync(fd);
  ok = ::close(fd) == 0 && ok;
  return ok;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  // Without blocking, so that a FIFO in the file's place is refused instead of waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  int error = 0;
  std::string bytes;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
  } else {
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = errno;
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  if (error != 0) {
    errno = error;
    return std::nullopt;
  }
  return bytes;
}

}  // namespace vorn::ledger
