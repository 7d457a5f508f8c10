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
  if (block_.size() + shown.size() >= kBlockBytes && !block_.empty()) WriteBlock();
  block_.append(shown).push_back('\n');
}

// The blocks are cut where printing the lines one by one would cut them.
void LinePrinter::PrintLines(std::string_view lines) {
  if (utf8_) {
    capture::ForEachRunLine(lines, [this](std::string_view line) { Print(line); });
    return;
  }
  while (true) {
    // The LF of the first line that brings the block to its size: the block is written before
    // that line, unless the line is the block's first.
    const size_t reaching =
        lines.find('\n', block_.size() < kBlockBytes ? kBlockBytes - block_.size() : 0);
    if (reaching == std::string_view::npos) break;
    const size_t start = lines.substr(0, reaching).rfind('\n') + 1;
    const size_t taken = start == 0 && block_.empty() ? reaching + 1 : start;
    block_.append(lines.substr(0, taken));
    lines.remove_prefix(taken);
    if (taken == start) WriteBlock();
  }
  block_.append(lines);
}

void LinePrinter::WriteBlock() {
  written_ = WriteText(stdout, block_) && written_;
  block_.clear();
}

bool LinePrinter::Finish() {
  WriteBlock();
  return FlushStandardOutput() && written_;
}

std::string_view PrintedCaptureList::Line(int k) const {
  if (k < FirstHeld() || k >= count_) return {};
  return held_[static_cast<size_t>(k - FirstHeld())];
}

// The printed line's string takes the new one: a read of a million entries allocates for
// none of them.
void PrintedCaptureList::Hold(std::string_view line) {
  std::string kept;
  if (held_.size() == kHeld) {
    printer_.Print(held_.front());
    kept = std::move(held_.front());
    held_.pop_front();
  }
  kept.assign(line);
  held_.push_back(std::move(kept));
}

void PrintedCaptureList::Append(std::string_view line) {
  Hold(line);
  ++count_;
}

// All but the run's last lines are final as they come: they are printed from where they lie,
// after the lines held before.
void PrintedCaptureList::AppendRun(std::string_view lines, int count) {
  size_t tail = lines.size();
  for (size_t k = 0; k < kHeld && k < static_cast<size_t>(count); ++k) {
    tail = lines.substr(0, tail - 1).rfind('\n') + 1;
  }
  if (tail > 0) {
    for (const std::string& line : held_) printer_.Print(line);
    held_.clear();
    printer_.PrintLines(lines.substr(0, tail));
  }
  capture::ForEachRunLine(lines.substr(tail), [this](std::string_view line) { Hold(line); });
  count_ += count;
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
