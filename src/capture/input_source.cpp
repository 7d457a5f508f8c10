/*
 * Turns operands into one flat list of entries and counts the bytes read from a file. ListInputs
 * keeps the operands' order and passes each folder to Walk, which sorts its children and goes down
 * depth first, appending to the same list. Listing opens no file for reading; FileStream does, and
 * adds each block it reads to a counter.
 */
#include "capture/input_source.h"

#include <algorithm>
#include <system_error>

namespace vorn::capture {
namespace {

std::string AsciiLower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool InNameOrder(const std::filesystem::path& a, const std::filesystem::path& b) {
  const std::string x = a.filename().string();
  const std::string y = b.filename().string();
  const std::string lx = AsciiLower(x);
  const std::string ly = AsciiLower(y);
  // Byte order settles names that differ only in case, so the order is fixed: "A.log", "a.log",
  // "B.log".
  return lx != ly ? lx < ly : x < y;
}

void Walk(const std::filesystem::path& folder, const std::string& name,
          std::vector<InputEntry>& out) {
  std::error_code ec;
  std::vector<std::filesystem::path> children;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    children.push_back(it->path());
  }
  // An error partway through drops the children already gathered: the folder gives one entry with
  // its problem and none of its files.
  if (ec) {
    out.push_back({folder, name, 0, false, ec.message()});
    return;
  }
  std::sort(children.begin(), children.end(), InNameOrder);
  for (const auto& child : children) {
    const std::string child_name = name + "/" + child.filename().string();
    // A link to a folder is no directory here, and the status below, which follows links, then
    // finds no regular file.
    const auto link = std::filesystem::symlink_status(child, ec);
    if (std::filesystem::is_directory(link)) {
      Walk(child, child_name, out);
      continue;
    }
    // Only regular files (or links to them) are read from a folder: a FIFO would wait.
    const auto target = std::filesystem::status(child, ec);
    if (!std::filesystem::is_regular_file(target)) continue;
    out.push_back({child, child_name, std::filesystem::file_size(child, ec), false, {}});
  }
}

}  // namespace

std::vector<InputEntry> ListInputs(const std::vector<std::filesystem::path>& operands) {
  std::vector<InputEntry> out;
  for (const auto& operand : operands) {
    std::error_code ec;
    const auto status = std::filesystem::status(operand, ec);
    std::string name = operand.string();
    if (std::filesystem::is_directory(status)) {
      while (name.size() > 1 && name.back() == '/') name.pop_back();
      Walk(operand, name, out);
    } else {
      // What cannot be opened says so when the run opens it.
      const auto size = std::filesystem::is_regular_file(status)
                            ? std::filesystem::file_size(operand, ec)
                            : std::uintmax_t{0};
      out.push_back({operand, name, size, true, {}});
    }
  }
  return out;
}

long long FileStream::ReadBlock(char* buffer, size_t n) {
  const long long r = file_.ReadBlock(buffer, n);
  // The end (0) and a failure (-1) add nothing.
  if (r > 0) consumed_.fetch_add(static_cast<std::uint64_t>(r), std::memory_order_relaxed);
  return r;
}

}  // namespace vorn::capture
