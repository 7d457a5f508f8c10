#include "ledger/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace vorn::ledger {
namespace {

constexpr std::string_view kTempSuffix = ".XXXXXX";

FileFaults* g_faults = nullptr;

// True when an installed fault makes `op` fail now; errno is then set as a device sets it.
bool Faulted(FileOp op) {
  if (!g_faults || !g_faults->Fails(op)) return false;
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

// Flushes, closes and renames the written working file over `path`; removes it on failure.
bool FinishReplace(int fd, bool written, const std::filesystem::path& working,
                   const std::filesystem::path& path) {
  bool ok = written && Sync(fd);
  int error = errno;
  ok = ::close(fd) == 0 && ok;
  // Keep the permissions a user may have given the old file.
  std::error_code ec;
  const auto perms = std::filesystem::status(path, ec).permissions();
  if (!ec && perms != std::filesystem::perms::unknown) std::filesystem::permissions(working, perms, ec);
  if (ok) {
    ok = Rename(working, path);
    error = errno;
  }
  if (!ok) {
    ::unlink(working.c_str());
    errno = error;  // the caller reports why, not the clean-up's result
    return false;
  }
  const auto folder = path.parent_path();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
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
  return ::open(path.c_str(), flags | O_CLOEXEC, 0644);
}

int OpenForWriting(int dir_fd, const std::string& name, int flags) {
  if (Faulted(FileOp::Open)) return -1;
  return ::openat(dir_fd, name.c_str(), flags | O_CLOEXEC, 0644);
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

bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::string temp =
      (path.parent_path() / ("." + path.filename().string() + std::string(kTempSuffix))).string();
  if (Faulted(FileOp::Open)) return false;
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  return FinishReplace(fd, WriteAll(fd, bytes), temp, path);
}

std::optional<std::string> TempFileTarget(std::string_view temp_name) {
  if (temp_name.size() < 2 + kTempSuffix.size() || temp_name.front() != '.') return std::nullopt;
  const std::string_view suffix = temp_name.substr(temp_name.size() - kTempSuffix.size());
  if (suffix.front() != '.' || !std::all_of(suffix.begin() + 1, suffix.end(), IsTempSuffixChar)) {
    return std::nullopt;
  }
  return std::string(temp_name.substr(1, temp_name.size() - 1 - kTempSuffix.size()));
}

bool ReplaceFileVia(const std::filesystem::path& path, const std::filesystem::path& working,
                    std::string_view bytes) {
  const int fd = OpenForWriting(working, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return false;
  return FinishReplace(fd, WriteAll(fd, bytes), working, path);
}

bool WriteAtOffset(const std::filesystem::path& path, std::uintmax_t offset, std::string_view bytes) {
  const int fd = OpenForWriting(path, O_WRONLY | O_CREAT);
  if (fd < 0) return false;
  bool ok = WriteAllAt(fd, bytes, static_cast<off_t>(offset)) && Sync(fd);
  ok = ::close(fd) == 0 && ok;
  return ok;
}

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = OpenForWriting(path, O_WRONLY | O_CREAT | O_APPEND);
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
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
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
