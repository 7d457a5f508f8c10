// Any bytes read as an input of a run: told apart as text, an archive or a compressed file,
// every member drained to its end, each problem skipping one member or the whole. What is read
// as text without libarchive at hand must be read the same with it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "capture/archive_input.h"
#include "support/read_by_content.h"

namespace {

class Bytes final : public vorn::capture::ByteSource {
 public:
  explicit Bytes(std::string_view bytes) : rest_(bytes) {}
  long long ReadBlock(char* buffer, size_t n) override {
    const size_t k = std::min(n, rest_.size());
    std::memcpy(buffer, rest_.data(), k);
    rest_.remove_prefix(k);
    position_ += k;
    return static_cast<long long>(k);
  }
  std::uint64_t size() const override { return 0; }
  std::uint64_t position() const override { return position_; }
  const std::string& error() const override { return error_; }

 private:
  std::string_view rest_;
  std::uint64_t position_ = 0;
  std::string error_;
};

const vorn::capture::ArchiveLibrary& Absent() {
  static const vorn::capture::ArchiveLibrary none("libvorn-absent.so.13");
  return none;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the name, which decides what text that is no archive is.
  const char* const names[] = {"in.log", "in.lzh", "in.zip", "in.tar.gz"};
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  Bytes bytes(input);
  vorn::testing::ReadRecord with;
  vorn::capture::ReadByContent(names[data[0] % 4], bytes, with, 1 << 20);
  Bytes again(input);
  vorn::testing::ReadRecord without;
  vorn::capture::ReadByContent(names[data[0] % 4], again, without, 1 << 20, Absent);
  const bool refused = without.lines.size() == 1 &&
                       without.lines[0].find(": cannot be unpacked: ") != std::string::npos;
  if (!refused && without.lines != with.lines) __builtin_trap();
  return 0;
}
