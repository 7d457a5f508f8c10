// Archives and compressed files read through libarchive as streams, member after member, and
// handed to the capture read by name; nothing is ever written to disk. Text is told by its
// first bytes and read without libarchive, which is loaded only for what may be packed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "capture/archive_library.h"
#include "capture/byte_source.h"

namespace vorn::capture {

// A member larger than this is not read.
inline constexpr std::uint64_t kMemberSizeBound = std::uint64_t{1} << 30;

// An input of a run that was not read, by its shown name, and why (UTF-8).
struct InputSkip {
  std::string name;
  std::string problem;
};

class InputVisitor {
 public:
  virtual ~InputVisitor() = default;
  // One stream to read, under its shown name ("logs.lzh:NIFTY/950101.LOG" for a member);
  // false stops the run.
  virtual bool Read(const std::string& name, ByteSource& source) = 0;
  virtual void Skip(InputSkip skip) = 0;
};

// Reads `source` by what it holds: the members of an archive in the archive's order (archives
// among them opened in turn), the content of a gzip, bzip2 or xz file, or else the stream
// itself as text. Names in LZH and ZIP archives are cp932 unless the archive says UTF-8.
// A damaged archive, an unreadable or encrypted member, one over `member_bound` bytes and
// one whose path leaves its archive are skipped, and so is whatever may be packed when
// `library` gives none that could be opened. False when the visitor stopped the run.
bool ReadByContent(const std::string& name, ByteSource& source, InputVisitor& visitor,
                   std::uint64_t member_bound = kMemberSizeBound,
                   ArchiveLibraryGetter library = SharedArchiveLibrary);

// Whether a name is that of an archive or a compressed file (ASCII case ignored). What a file
// is read as goes by its content; the name says what is likely to be unpacked.
bool NamedAsArchive(std::string_view name);

}  // namespace vorn::capture
