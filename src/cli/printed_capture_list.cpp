#include "cli/printed_capture_list.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>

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

namespace {

// A line of `shown` bytes after `final` bytes of a block is written after the block, which is
// written first, when it brings the block to its size.
bool WrittenAfter(size_t final, size_t shown) { return final > 0 && final + shown >= kBlockBytes; }

}  // namespace

void LinePrinter::Print(std::string_view line) {
  const std::string converted = utf8_ ? text::Cp932ToUtf8(line) : std::string();
  const std::string_view shown = utf8_ ? std::string_view(converted) : line;
  if (WrittenAfter(block_.size(), shown.size())) WriteFront(block_.size());
  block_.append(shown).push_back('\n');
}

void LinePrinter::Pend(std::string_view line) {
  pending_at_[pending_count_++] = block_.size();
  block_.append(line).push_back('\n');
}

size_t LinePrinter::PendingEnd(size_t i) const {
  return (i + 1 < pending_count_ ? pending_at_[i + 1] : block_.size()) - 1;
}

std::string_view LinePrinter::PendingLine(size_t i) const {
  return std::string_view(block_).substr(pending_at_[i], PendingEnd(i) - pending_at_[i]);
}

void LinePrinter::ShiftPending(size_t from, std::ptrdiff_t by) {
  for (size_t i = from; i < pending_count_; ++i) pending_at_[i] += static_cast<size_t>(by);
}

void LinePrinter::ReplacePending(size_t i, std::string_view line) {
  const size_t length = PendingEnd(i) - pending_at_[i];
  block_.replace(pending_at_[i], length, line);
  ShiftPending(i + 1, static_cast<std::ptrdiff_t>(line.size()) - static_cast<std::ptrdiff_t>(length));
}

void LinePrinter::DropLastPending() {
  if (pending_count_ == 0) return;
  block_.resize(pending_at_[--pending_count_]);
}

void LinePrinter::DropPending() {
  block_.resize(FinalBytes());
  pending_count_ = 0;
}

void LinePrinter::SettleFirst() {
  if (utf8_) ReplacePending(0, text::Cp932ToUtf8(PendingLine(0)));
  const size_t at = pending_at_[0];
  const size_t shown = PendingEnd(0) - at;
  for (size_t i = 1; i < pending_count_; ++i) pending_at_[i - 1] = pending_at_[i];
  --pending_count_;
  if (WrittenAfter(at, shown)) WriteFront(at);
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
    if (taken == start) WriteFront(block_.size());
  }
  block_.append(lines);
}

void LinePrinter::WriteFront(size_t bytes) {
  written_ = WriteText(stdout, std::string_view(block_).substr(0, bytes)) && written_;
  block_.erase(0, bytes);
  ShiftPending(0, -static_cast<std::ptrdiff_t>(bytes));
}

bool LinePrinter::Finish() {
  while (pending_count_ > 0) SettleFirst();
  WriteFront(block_.size());
  return FlushStandardOutput() && written_;
}

std::string_view PrintedCaptureList::Line(int k) const {
  if (k < FirstHeld() || k >= count_) return {};
  return printer_.PendingLine(static_cast<size_t>(k - FirstHeld()));
}

void PrintedCaptureList::Hold(std::string_view line) {
  if (printer_.Pending() == kHeld) printer_.SettleFirst();
  printer_.Pend(line);
}

void PrintedCaptureList::PrintHeld() {
  while (printer_.Pending() > 0) printer_.SettleFirst();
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
  if (k >= FirstHeld() && k < count_) printer_.ReplacePending(static_cast<size_t>(k - FirstHeld()), line);
}

void PrintedCaptureList::RemoveLast() {
  if (printer_.Pending() == 0) return;
  printer_.DropLastPending();
  --count_;
}

void PrintedCaptureList::Clear() {
  printer_.DropPending();
  count_ = 0;
}

bool PrintedCaptureList::Finish() { return printer_.Finish(); }

}  // namespace vorn::cli
