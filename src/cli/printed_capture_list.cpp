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
  if (utf8_) {
    Add(text::Cp932ToUtf8(line));
  } else {
    Add(line);
  }
}

void LinePrinter::Add(std::string_view shown) {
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
  return Held(static_cast<size_t>(k - FirstHeld()));
}

void PrintedCaptureList::Hold(std::string_view line) {
  if (held_count_ == kHeld) {
    printer_.Print(Held(0));
    held_first_ = (held_first_ + 1) % kHeld;
    --held_count_;
  }
  Held(held_count_++).assign(line);
}

void PrintedCaptureList::PrintHeld() {
  for (size_t i = 0; i < held_count_; ++i) printer_.Print(Held(i));
  held_count_ = 0;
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
    PrintHeld();
    printer_.PrintLines(lines.substr(0, tail));
  }
  capture::ForEachRunLine(lines.substr(tail), [this](std::string_view line) { Hold(line); });
  count_ += count;
}

void PrintedCaptureList::Replace(int k, std::string line) {
  if (k >= FirstHeld() && k < count_) Held(static_cast<size_t>(k - FirstHeld())) = std::move(line);
}

void PrintedCaptureList::RemoveLast() {
  if (held_count_ == 0) return;
  --held_count_;
  --count_;
}

void PrintedCaptureList::Clear() {
  held_count_ = 0;
  count_ = 0;
}

bool PrintedCaptureList::Finish() {
  PrintHeld();
  return printer_.Finish();
}

}  // namespace vorn::cli
