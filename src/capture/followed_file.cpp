/*
 * Follows a file by polling: a step compares the path's device and inode with those of the open
 * descriptor, then the size with the bytes read so far, and reads only when neither shows a
 * restart. Restarted comes with no bytes; the next step reads from the start.
 */
#include "capture/followed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn::capture {

FollowedFile::FollowedFile(std::filesystem::path path) : path_(std::move(path)) {}

FollowedFile::~FollowedFile() {
  if (fd_ >= 0 && !IsStandardInput()) close(fd_);
}

bool FollowedFile::Open() {
  if (IsStandardInput()) {
    fd_ = STDIN_FILENO;
    return true;
  }
  if (Reopen()) return true;
  error_ = std::strerror(errno);
  return false;
}

bool FollowedFile::Reopen() {
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) errno = EISDIR;
    close(fd);
    return false;
  }
  // The old descriptor is closed only once the new one is open, so a failed reopen leaves it
  // readable.
  if (fd_ >= 0 && !IsStandardInput()) close(fd_);
  fd_ = fd;
  device_ = st.st_dev;
  inode_ = st.st_ino;
  position_ = 0;
  return true;
}

FollowedFile::Status FollowedFile::Poll(std::string& bytes, size_t max_bytes) {
  bytes.clear();
  if (!IsStandardInput()) {
    // While the name is missing, stat fails and reading goes on from the old descriptor.
    struct stat named {};
    // The name now stands for another file: a rotated or rewritten log.
    if (stat(path_.c_str(), &named) == 0 && (named.st_dev != device_ || named.st_ino != inode_)) {
      return Reopen() ? Status::Restarted : Status::Nothing;
    }
    struct stat open_file {};
    // With 500 bytes read and a size now of 120, reading starts over at 0.
    if (fstat(fd_, &open_file) == 0 && open_file.st_size < position_) {
      if (lseek(fd_, 0, SEEK_SET) != 0) {
        error_ = std::strerror(errno);
        return Status::Failed;
      }
      position_ = 0;
      return Status::Restarted;
    }
  }
  bytes.resize(max_bytes);
  ssize_t n;
  do {
    n = read(fd_, bytes.data(), max_bytes);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    error_ = std::strerror(errno);
    bytes.clear();
    return Status::Failed;
  }
  bytes.resize(static_cast<size_t>(n));
  position_ += n;
  return n > 0 ? Status::Data : Status::Nothing;
}

}  // namespace vorn::capture
