#include "ledger/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vorn::ledger {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Flushes, closes and renames the written working file over `path`; removes it on failure.
bool FinishReplace(int fd, bool written, const std::filesystem::path& working,
                   const std::filesystem::path& path) {
  bool ok = written && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // Keep the permissions a user may have given the old file.
  std::error_code ec;
  const auto perms = std::filesystem::status(path, ec).permissions();
  if (!ec && perms != std::filesystem::perms::unknown) std::filesystem::permissions(working, perms, ec);
  if (ok) ok = ::rename(working.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int error = errno;  // the caller reports why, not the clean-up's result
    ::unlink(working.c_str());
    errno = error;
    return false;
  }
  const auto folder = path.parent_path();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  return FinishReplace(fd, WriteAll(fd, bytes), temp, path);
}

bool ReplaceFileVia(const std::filesystem::path& path, const std::filesystem::path& working,
                    std::string_view bytes) {
  const int fd = ::open(working.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  return FinishReplace(fd, WriteAll(fd, bytes), working, path);
}

bool WriteAtOffset(const std::filesystem::path& path, std::uintmax_t offset, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return false;
  bool ok = ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0 && WriteAll(fd, bytes) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  return ok;
}

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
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
