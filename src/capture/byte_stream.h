// A stream of bytes read from start to end: a member of an archive, or a file opened by the
// archive reader. The capture read takes one through InputFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorn::capture {

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Up to `n` bytes into `buffer`: the count, 0 at the end, -1 after an error (error() says
  // which).
  virtual long long Read(char* buffer, size_t n) = 0;
  // The length when known in advance, else 0.
  virtual std::uint64_t Size() const = 0;
  virtual const std::string& Error() const = 0;
};

}  // namespace vorn::capture
