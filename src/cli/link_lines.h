// Lines on their way to the link: each fits one poke of frmMAIN!txtDDE, so a line longer
// than a frame takes is cut there and the rest dropped, before it is ever held whole.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "capture/line_splitter.h"

namespace vorn::cli {

// The most bytes of a line one poke carries.
size_t MaxLinkLine();

// Cuts `line` to MaxLinkLine() bytes at the start of a character (UTF-8 when `utf8`, else
// cp932); returns how many bytes were dropped. `cut_before`: the line was cut already (by a
// CappedLineSplitter), perhaps inside a character, whose first bytes go too.
size_t CutToLinkLine(std::string& line, bool utf8, bool cut_before = false);

// A LineSplitter that keeps at most `cap` bytes of a line: what lies beyond is skipped as it
// arrives and only counted. Each line is handed over with the count of its dropped bytes.
class CappedLineSplitter {
 public:
  explicit CappedLineSplitter(size_t cap = MaxLinkLine()) : cap_(cap) {}

  template <typename OnLine>
  void Feed(std::string_view chunk, OnLine&& on_line) {
    const auto whole = [&](std::string_view line) { Hand(line, on_line); };
    size_t at = 0;
    while (at < chunk.size()) {
      const size_t end = chunk.find_first_of("\r\n", at);
      const size_t piece = (end == std::string_view::npos ? chunk.size() : end) - at;
      const size_t kept = std::min(piece, cap_ - length_);
      splitter_.Feed(chunk.substr(at, kept), whole);
      length_ += kept;
      dropped_ += piece - kept;
      if (end == std::string_view::npos) return;
      splitter_.Feed(chunk.substr(end, 1), whole);
      at = end + 1;
    }
  }

  template <typename OnLine>
  void Finish(OnLine&& on_line) {
    splitter_.Finish([&](std::string_view line) { Hand(line, on_line); });
    length_ = 0;
    dropped_ = 0;
  }

 private:
  template <typename OnLine>
  void Hand(std::string_view line, OnLine& on_line) {
    const size_t dropped = dropped_;
    length_ = 0;
    dropped_ = 0;
    on_line(line, dropped);
  }

  size_t cap_;
  size_t length_ = 0;   // bytes kept of the line being read
  size_t dropped_ = 0;  // and skipped
  capture::LineSplitter splitter_;
};

}  // namespace vorn::cli
