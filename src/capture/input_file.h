// A file, or any stream of bytes, read from start to end in large blocks, with the system's
// text for any failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "capture/byte_stream.h"

namespace vorn::capture {

class InputFile {
 public:
  // A folder or anything that cannot be opened for reading leaves the file not ok.
  explicit InputFile(const std::filesystem::path& path);
  // Reads `stream`, which outlives this.
  explicit InputFile(ByteStream& stream);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool ok() const { return fd_ >= 0 || stream_ != nullptr; }
  const std::string& error() const { return error_; }
  std::uint64_t size() const { return size_; }
  std::uint64_t position() const { return position_; }

  // Fills `buffer` with up to `n` bytes, fewer only at the end of the file. Returns the
  // count, or -1 after a read error.
  long long ReadBlock(char* buffer, size_t n);

 private:
  void Fail(int error_number);

  int fd_ = -1;
  ByteStream* stream_ = nullptr;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  std::string error_;
};

}  // namespace vorn::capture
