// Any bytes read as an input of a run: told apart as text, an archive or a compressed file,
// every member drained to its end, each problem skipping one member or the whole.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "capture/archive_input.h"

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

class Drain final : public vorn::capture::InputVisitor {
 public:
  bool Read(const std::string&, vorn::capture::ByteSource& source) override {
    std::vector<char> buffer(4096);
    while (source.ReadBlock(buffer.data(), buffer.size()) == static_cast<long long>(buffer.size())) {
    }
    return true;
  }
  void Skip(vorn::capture::InputSkip) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the name, which decides what text that is no archive is.
  const char* const names[] = {"in.log", "in.lzh", "in.zip", "in.tar.gz"};
  Bytes bytes(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  Drain drain;
  vorn::capture::ReadByContent(names[data[0] % 4], bytes, drain, 1 << 20);
  return 0;
}
