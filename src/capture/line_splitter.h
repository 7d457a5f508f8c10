// Splits a byte stream fed in chunks into lines that end at CR LF, LF or CR. A line is handed
// over as a view into the chunk when it lies inside one, so long reads allocate nothing per
// line.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace vorn::capture {

class LineSplitter {
 public:
  template <typename OnLine>
  void Feed(std::string_view chunk, OnLine&& on_line) {
    if (chunk.empty()) return;
    size_t i = 0;
    if (after_cr_ && chunk[0] == '\n') i = 1;
    after_cr_ = false;
    // The next LF and the next CR, each searched once and kept until passed.
    size_t next_lf = Find(chunk, i, '\n');
    size_t next_cr = Find(chunk, i, '\r');
    while (i < chunk.size()) {
      if (next_lf < i) next_lf = Find(chunk, i, '\n');
      if (next_cr < i) next_cr = Find(chunk, i, '\r');
      const size_t end = next_lf < next_cr ? next_lf : next_cr;
      if (end == std::string_view::npos) {
        partial_.append(chunk.substr(i));
        return;
      }
      const std::string_view piece = chunk.substr(i, end - i);
      if (partial_.empty()) {
        on_line(piece);
      } else {
        partial_.append(piece);
        on_line(std::string_view(partial_));
        partial_.clear();
      }
      i = end + 1;
      if (chunk[end] == '\r') {
        if (i < chunk.size()) {
          if (chunk[i] == '\n') ++i;
        } else {
          after_cr_ = true;
        }
      }
    }
  }

  // The last line when the stream does not end with a line end.
  template <typename OnLine>
  void Finish(OnLine&& on_line) {
    if (!partial_.empty()) on_line(std::string_view(partial_));
    partial_.clear();
    after_cr_ = false;
  }

 private:
  static size_t Find(std::string_view s, size_t from, char c) {
    if (from >= s.size()) return std::string_view::npos;
    const void* hit = std::memchr(s.data() + from, c, s.size() - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - s.data())
               : std::string_view::npos;
  }

  std::string partial_;
  bool after_cr_ = false;
};

}  // namespace vorn::capture
