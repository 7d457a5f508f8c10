// What `capture` prints: the list's lines on standard output, written in blocks of a few
// dozen kilobytes (UTF-8 when asked).
#pragma once

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "capture/capture_list.h"

namespace vorn::cli {

class LinePrinter {
 public:
  // The lines a printer may hold before they are final.
  static constexpr size_t kMostPending = 2;

  explicit LinePrinter(bool utf8);
  // With no line pending.
  void Print(std::string_view line);
  // Lines each followed by a LF and holding none, with no line pending.
  void PrintLines(std::string_view lines);
  // Writes what is gathered; false when standard output did not take every line.
  bool Finish();

  // A line (holding no LF) that may still change or go: it waits in the block, as it is given,
  // after the final lines, so a line that stays is copied once. At most kMostPending.
  void Pend(std::string_view line);
  size_t Pending() const { return pending_count_; }
  // Pending line i, 0 the first.
  std::string_view PendingLine(size_t i) const;
  void ReplacePending(size_t i, std::string_view line);
  void DropLastPending();
  void DropPending();
  // The first pending line is final: in UTF-8 when asked, and written after the block is when
  // it would bring the block to its size, as printing it alone would.
  void SettleFirst();

 private:
  // The final bytes of the block, before the pending lines.
  size_t FinalBytes() const { return pending_count_ > 0 ? pending_at_[0] : block_.size(); }
  // Where pending line i ends, its LF not counted.
  size_t PendingEnd(size_t i) const;
  // Writes the first `bytes` bytes of the block and keeps the rest.
  void WriteFront(size_t bytes);
  void ShiftPending(size_t from, std::ptrdiff_t by);

  bool utf8_;
  std::string block_;
  std::array<size_t, kMostPending> pending_at_{};
  size_t pending_count_ = 0;
  bool written_ = true;
};

// A capture list for a read in mode 3, which never looks back further than its last line
// (a rule may still take it back): the lines before the last two are printed as soon as they
// are final, so a long read keeps no list in memory.
class PrintedCaptureList final : public capture::CaptureList {
 public:
  explicit PrintedCaptureList(bool utf8) : printer_(utf8) {}

  int Count() const override { return count_; }
  // Only the lines still held; any other is empty.
  std::string_view Line(int k) const override;
  void Append(std::string_view line) override;
  void AppendRun(std::string_view lines, int count) override;
  void Replace(int k, std::string line) override;
  void RemoveFirst() override {}
  void RemoveLast() override;
  void Clear() override;
  std::optional<int> FirstWithId(std::string_view /*trimmed_id*/) const override { return std::nullopt; }

  // Prints the lines still held; false when standard output did not take every line.
  bool Finish();

 private:
  // The lines held are the printer's pending lines.
  static constexpr size_t kHeld = LinePrinter::kMostPending;
  int FirstHeld() const { return count_ - static_cast<int>(printer_.Pending()); }
  // Holds `line`, printing the first line held when there are kHeld.
  void Hold(std::string_view line);
  // Prints the lines held and holds none.
  void PrintHeld();

  LinePrinter printer_;
  int count_ = 0;
};

}  // namespace vorn::cli
