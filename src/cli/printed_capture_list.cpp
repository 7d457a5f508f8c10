#include "cli/printed_capture_list.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "cli/terminal_output.h"
#include "text/cp932.h"

namespace vorn::cli {
namespace {

constexpr size_t kBlockBytes = size_t{64} << 10;

// A pipe's own buffer holds a single block: with room for a few dozen the list is not
// written in step with the reader at the other end.
void WidenPipe(std::FILE* stream) {
  struct stat st {};
  if (::fstat(fileno(stream), &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  ::fcntl(fileno(stream), F_SETPIPE_SZ, static_cast<int>(kBlockBytes * 16));
}

}  // namespace

LinePrinter::LinePrinter(bool utf8) : utf8_(utf8) { WidenPipe(stdout); }

void LinePrinter::Print(std::string_view line) {
  const std::string converted = utf8_ ? text::Cp932ToUtf8(line) : std::string();
  const std::string_view shown = utf8_ ? std::string_view(converted) : line;
  if (block_.size() + shown.size() >= kBlockBytes && !block_.empty()) {
    written_ = WriteText(stdout, block_) && written_;
    block_.clear();
  }
  block_.append(shown).push_back('\n');
}

bool LinePrinter::Finish() {
  written_ = WriteText(stdout, block_) && written_;
  block_.clear();
  return FlushStandardOutput() && written_;
}

std::string_view PrintedCaptureList::Line(int k) const {
  if (k < FirstHeld() || k >= count_) return {};
  return held_[static_cast<size_t>(k - FirstHeld())];
}

// The printed line's string takes the new one: a read of a million entries allocates for
// none of them.
void PrintedCaptureList::Append(std::string_view line) {
  std::string kept;
  if (held_.size() == kHeld) {
    printer_.Print(held_.front());
    kept = std::move(held_.front());
    held_.pop_front();
  }
  kept.assign(line);
  held_.push_back(std::move(kept));
  ++count_;
}

void PrintedCaptureList::Replace(int k, std::string line) {
  if (k >= FirstHeld() && k < count_) held_[static_cast<size_t>(k - FirstHeld())] = std::move(line);
}

void PrintedCaptureList::RemoveLast() {
  if (held_.empty()) return;
  held_.pop_back();
  --count_;
}

void PrintedCaptureList::Clear() {
  held_.clear();
  count_ = 0;
}

bool PrintedCaptureList::Finish() {
  for (const std::string& line : held_) printer_.Print(line);
  held_.clear();
  return printer_.Finish();
}

}  // namespace vorn::cli
