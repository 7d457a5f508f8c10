// What a read by content makes of a file, as one line per input read or skipped.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "capture/archive_input.h"
#include "capture/input_file.h"

namespace vorn::testing {

// "read NAME: BYTES" for each stream read to its end, "skip NAME: PROBLEM" for each skip.
class ReadRecord final : public capture::InputVisitor {
 public:
  bool Read(const std::string& name, capture::ByteSource& source) override {
    std::string bytes;
    std::vector<char> buffer(4096);
    long long got = 0;
    while ((got = source.ReadBlock(buffer.data(), buffer.size())) > 0)
      bytes.append(buffer.data(), static_cast<size_t>(got));
    lines.push_back("read " + name + ": " + bytes);
    return true;
  }
  void Skip(capture::InputSkip skip) override {
    lines.push_back("skip " + skip.name + ": " + skip.problem);
  }
  std::vector<std::string> lines;
};

// The file read by content under its file name, with `library` for what may be packed.
inline std::vector<std::string> ReadRecorded(
    const std::filesystem::path& path,
    capture::ArchiveLibraryGetter library = capture::SharedArchiveLibrary) {
  capture::InputFile file(path);
  ReadRecord record;
  capture::ReadByContent(path.filename().string(), file, record, capture::kMemberSizeBound,
                         library);
  return record.lines;
}

}  // namespace vorn::testing
