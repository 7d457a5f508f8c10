// A file read from start to end in large blocks, with the system's text for any failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "capture/byte_source.h"

namespace vorn::capture {

class InputFile final : public ByteSource {
 public:
  // A folder or anything that cannot be opened for reading leaves the file not ok.
  explicit InputFile(const std::filesystem::path& path);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  const std::string& error() const override { return error_; }
  int error_number() const override { return error_number_; }
  std::uint64_t size() const override { return size_; }
  std::uint64_t position() const override { return position_; }
  long long ReadBlock(char* buffer, size_t n) override;

 private:
  void Fail(int error_number);

  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  std::string error_;
  int error_number_ = 0;
};

}  // namespace vorn::capture
