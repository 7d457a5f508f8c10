// A file read as it grows, as `tail -F` follows a log: a file that is truncated or replaced
// by another of the same name is read again from its start, and one that is missing for a
// while is waited for. Standard input is read to its end.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace vorn::capture {

class FollowedFile {
 public:
  // An empty path stands for standard input.
  explicit FollowedFile(std::filesystem::path path);
  ~FollowedFile();
  FollowedFile(const FollowedFile&) = delete;
  FollowedFile& operator=(const FollowedFile&) = delete;

  // Opens the file; false with the system's text in error().
  bool Open();

  enum class Status {
    Data,       // `bytes` holds what the file gained
    Nothing,    // nothing new for now (or, for standard input, its end)
    Restarted,  // the file was truncated or replaced: what follows is read from its start
    Failed,     // a read error; error() tells it
  };
  // One step: up to `max_bytes` new bytes into `bytes`.
  Status Poll(std::string& bytes, size_t max_bytes);

  bool IsStandardInput() const { return path_.empty(); }
  const std::string& error() const { return error_; }

 private:
  bool Reopen();

  std::filesystem::path path_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  off_t position_ = 0;
  std::string error_;
};

}  // namespace vorn::capture
