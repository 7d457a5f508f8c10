// What `capture` prints: the list's lines on standard output, written in blocks of a few
// dozen kilobytes (UTF-8 when asked).
#pragma once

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
  bool utf8_;
  std::string block_;
  bool written_ = true;
};

// A capture list for a read in mode 3, which never looks back further than its last line
// (a rule may still take it back): the lines before it are printed as soon as they are final,
// so a long read keeps no list in memory.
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
  // Prints the line held, if any, and holds `line` in its place.
  void Hold(std::string_view line);

  LinePrinter printer_;
  std::string held_;  // the last line, while `holding_`
  bool holding_ = false;
  int count_ = 0;
};

}  // namespace vorn::cli
