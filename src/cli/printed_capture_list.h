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
  explicit LinePrinter(bool utf8);
  void Print(std::string_view line);
  // Lines each followed by a LF and holding none.
  void PrintLines(std::string_view lines);
  // Writes what is gathered; false when standard output did not take every line.
  bool Finish();

 private:
  void WriteBlock();
  // `shown` as it is written, each line followed by a LF.
  void Add(std::string_view shown);

  bool utf8_;
  std::string block_;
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
  static constexpr size_t kHeld = 2;
  int FirstHeld() const { return count_ - static_cast<int>(held_count_); }
  // The i-th line held, 0 the first.
  std::string& Held(size_t i) { return held_[(held_first_ + i) % kHeld]; }
  const std::string& Held(size_t i) const { return held_[(held_first_ + i) % kHeld]; }
  // Holds `line`, printing the first line held when there are kHeld.
  void Hold(std::string_view line);
  // Prints the lines held and holds none.
  void PrintHeld();

  LinePrinter printer_;
  // A ring of kHeld strings that keep their room: a read of a million entries allocates for
  // none of them.
  std::array<std::string, kHeld> held_;
  size_t held_first_ = 0;
  size_t held_count_ = 0;
  int count_ = 0;
};

}  // namespace vorn::cli
