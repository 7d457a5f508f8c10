// The inputs of a run as the user named them: files, and folders walked in name order.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "capture/byte_source.h"
#include "capture/input_file.h"

namespace vorn::capture {

struct InputEntry {
  std::filesystem::path path;
  std::string name;        // as shown: the operand, or the operand and the path below it
  std::uint64_t size = 0;  // on disk
  bool named = false;      // named by the user itself, not found in a folder
  std::string problem;     // why it cannot be listed or read, if it cannot
};

// Every operand in order; a folder gives the regular files below it, each folder's entries in
// name order with ASCII case ignored (links to folders are not followed, so no walk loops).
// A folder that cannot be listed is an entry with its problem.
std::vector<InputEntry> ListInputs(const std::vector<std::filesystem::path>& operands);

// A file that counts what has been read of it, for the run's meter.
class FileStream final : public ByteSource {
 public:
  explicit FileStream(const std::filesystem::path& path) : file_(path) {}
  bool ok() const { return file_.ok(); }
  const std::string& error() const override { return file_.error(); }
  int error_number() const override { return file_.error_number(); }
  std::uint64_t size() const override { return file_.size(); }
  std::uint64_t position() const override { return file_.position(); }
  long long ReadBlock(char* buffer, size_t n) override;
  std::uint64_t Consumed() const { return consumed_.load(std::memory_order_relaxed); }

 private:
  InputFile file_;
  std::atomic<std::uint64_t> consumed_{0};
};

}  // namespace vorn::capture
