// Splits a byte stream fed in chunks into lines that end at CR LF, LF or CR. A line is handed
// over as a view into the chunk when it lies inside one, so long reads allocate nothing per
// line.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vorn::capture {

class LineSplitter {
 public:
  LineSplitter() = default;
  // Goes on where another splitter stopped: `partial` is its unfinished line, `after_cr`
  // whether its text ended with a CR (a LF first ends nothing then).
  LineSplitter(std::string partial, bool after_cr) : partial_(std::move(partial)), after_cr_(after_cr) {}

  template <typename OnLine>
  void Feed(std::string_view chunk, OnLine&& on_line) {
    if (chunk.empty()) return;
    size_t i = 0;
    if (after_cr_ && chunk[0] == '\n') i = 1;
    after_cr_ = false;
    LineEnds ends(chunk);
    while (i < chunk.size()) {
      const size_t end = ends.From(i);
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
  // The CRs and LFs of a chunk, found 64 bytes at a time and kept as a bit mask: a log's
  // lines are short, and searching afresh from each line's start scanned most bytes twice.
  class LineEnds {
   public:
    explicit LineEnds(std::string_view s) : s_(s) { bits_ = Mask(0); }

    // The first CR or LF at or after `from` (which never goes back), or npos.
    size_t From(size_t from) {
      while (from >= base_ + 64) Advance();
      std::uint64_t left = bits_ & (~std::uint64_t{0} << (from - base_));
      while (left == 0) {
        if (base_ + 64 >= s_.size()) return std::string_view::npos;
        Advance();
        left = bits_;
      }
      return base_ + static_cast<size_t>(__builtin_ctzll(left));
    }

   private:
    void Advance() {
      base_ += 64;
      bits_ = Mask(base_);
    }
    // Bit j for a CR or LF at at + j.
    std::uint64_t Mask(size_t at) const {
      std::uint64_t mask = 0;
      size_t j = 0;
#if defined(__SSE2__)
      if (at + 64 <= s_.size()) {
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        for (; j < 64; j += 16) {
          const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_.data() + at + j));
          const auto hits = static_cast<unsigned>(
              _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
          mask |= std::uint64_t{hits} << j;
        }
        return mask;
      }
#endif
      for (; j < 64 && at + j < s_.size(); ++j) {
        const char c = s_[at + j];
        if (c == '\n' || c == '\r') mask |= std::uint64_t{1} << j;
      }
      return mask;
    }

    std::string_view s_;
    size_t base_ = 0;
    std::uint64_t bits_ = 0;
  };

  std::string partial_;
  bool after_cr_ = false;
};

}  // namespace vorn::capture
