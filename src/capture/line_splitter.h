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
    const size_t size = chunk.size();
    // The CRs and LFs of each 64 bytes as a bit mask, its bits taken from the lowest: a log's
    // lines are short, and searching afresh from each line's start scanned most bytes twice.
    for (size_t base = 0; base < size; base += 64) {
      std::uint64_t ends = Mask(chunk, base);
      // The LF of a CR LF that the window before ended with, or of a CR before the chunk.
      if (i > base) ends &= ~std::uint64_t{0} << (i - base);
      while (ends != 0) {
        const size_t end = base + static_cast<size_t>(__builtin_ctzll(ends));
        ends &= ends - 1;
        const std::string_view piece(chunk.data() + i, end - i);
        if (partial_.empty()) {
          on_line(piece);
        } else {
          partial_.append(piece);
          on_line(std::string_view(partial_));
          partial_.clear();
        }
        i = end + 1;
        if (chunk[end] != '\r') continue;
        if (i == size) {
          after_cr_ = true;
        } else if (chunk[i] == '\n') {
          // The LF's bit, when it lies in this window, is the next one.
          if (i - base < 64) ends &= ends - 1;
          ++i;
        }
      }
    }
    if (i < size) partial_.append(chunk.substr(i));
  }

  // The last line when the stream does not end with a line end.
  template <typename OnLine>
  void Finish(OnLine&& on_line) {
    if (!partial_.empty()) on_line(std::string_view(partial_));
    partial_.clear();
    after_cr_ = false;
  }

 private:
  // Bit j for a CR or LF at at + j.
  static std::uint64_t Mask(std::string_view s, size_t at) {
    std::uint64_t mask = 0;
    size_t j = 0;
#if defined(__SSE2__)
    if (at + 64 <= s.size()) {
      const __m128i lf = _mm_set1_epi8('\n');
      const __m128i cr = _mm_set1_epi8('\r');
      for (; j < 64; j += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + at + j));
        const auto hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
        mask |= std::uint64_t{hits} << j;
      }
      return mask;
    }
#endif
    for (; j < 64 && at + j < s.size(); ++j) {
      const char c = s[at + j];
      if (c == '\n' || c == '\r') mask |= std::uint64_t{1} << j;
    }
    return mask;
  }

  std::string partial_;
  bool after_cr_ = false;
};

}  // namespace vorn::capture
