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

void LinePrinter::PrintLines(std::string_view lines) {
  if (utf8_) {
    for (size_t end = 0; !lines.empty(); lines.remove_prefix(end + 1)) {
      end = lines.find('\n');
      Print(lines.substr(0, end));
    }
    return;
  }
  if (block_.size() + lines.size() >= kBlockBytes && !block_.empty()) {
    written_ = WriteText(stdout, block_) && written_;
    block_.clear();
  }
  block_.append(lines);
}

bool LinePrinter::Finish() {
  written_ = WriteText(stdout, block_) && written_;
  block_.clear();
  return FlushStandardOutput() && written_;
}

std::string_view PrintedCaptureList::Line(int k) const {
  return holding_ && k == count_ - 1 ? std::string_view(held_) : std::string_view();
}

// The held line's string takes the new one: a read of a million entries allocates for none
// of them.
void PrintedCaptureList::Hold(std::string_view line) {
  if (holding_) printer_.Print(held_);
  held_.assign(line);
  holding_ = true;
}

void PrintedCaptureList::Append(std::string_view line) {
  Hold(line);
  ++count_;
}

// All but the run's last line are final as they come: they are printed from where they lie.
void PrintedCaptureList::AppendRun(std::string_view lines, int count) {
  if (count == 0) return;
  const size_t last = lines.substr(0, lines.size() - 1).rfind('\n') + 1;  // 0 for one line
  if (holding_) printer_.Print(held_);
  holding_ = false;
  printer_.PrintLines(lines.substr(0, last));
  Hold(lines.substr(last, lines.size() - last - 1));
  count_ += count;
}

void PrintedCaptureList::Replace(int k, std::string line) {
  if (holding_ && k == count_ - 1) held_ = std::move(line);
}

void PrintedCaptureList::RemoveLast() {
  if (!holding_) return;
  holding_ = false;
  --count_;
}

void PrintedCaptureList::Clear() {
  holding_ = false;
  count_ = 0;
}

bool PrintedCaptureList::Finish() {
  if (holding_) printer_.Print(held_);
  holding_ = false;
  return printer_.Finish();
}

}  // namespace vorn::cli
