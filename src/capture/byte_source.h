// Bytes read from start to end in large blocks: a file, or anything else that gives a capture
// read its text (a member of an archive, a stream).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorn::capture {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The system's text of the last failure.
  virtual const std::string& error() const = 0;
  // The errno of that failure, 0 when it was none of the system's.
  virtual int error_number() const { return 0; }
  // The bytes expected in all (0 when not known ahead: the progress then stays at 0 until
  // the end), and read so far.
  virtual std::uint64_t size() const = 0;
  virtual std::uint64_t position() const = 0;
  // Fills `buffer` with up to `n` bytes, fewer only at the end. Returns the count, or -1
  // after a read error.
  virtual long long ReadBlock(char* buffer, size_t n) = 0;
};

}  // namespace vorn::capture
