/*
 * Opens a path read-only and reads it front to back through one descriptor. A failed open, fstat
 * or read goes through Fail, which closes the descriptor, so ok() turns false and later reads
 * return -1.
 */
#include "capture/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn::capture {

InputFile::InputFile(const std::filesystem::path& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    Fail(errno);
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    Fail(errno);
  } else if (S_ISDIR(st.st_mode)) {
    Fail(EISDIR);
  } else {
    size_ = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void InputFile::Fail(int error_number) {
  error_number_ = error_number;
  error_ = std::strerror(error_number);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

long long InputFile::ReadBlock(char* buffer, size_t n) {
  if (fd_ < 0) return -1;
  size_t got = 0;
  // Short reads are joined, so fewer than n bytes back means the input has ended; position_ moves
  // only when the whole call succeeds.
  while (got < n) {
    const ssize_t r = ::read(fd_, buffer + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
      return -1;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  position_ += got;
  return static_cast<long long>(got);
}

}  // namespace vorn::capture
