// Splits a byte stream fed in chunks into lines that end at CR LF, LF or CR. A line is handed
// over as a view into the chunk when it lies inside one, so long reads allocate nothing per
// line.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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
    while (i < chunk.size()) {
      const size_t end = FindLineEnd(chunk, i);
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
  // The first CR or LF from `from`: one pass over the bytes for both, sixteen at a time.
  static size_t FindLineEnd(std::string_view s, size_t from) {
    size_t i = from;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= s.size(); i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
      const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
      if (hits != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
    }
#endif
    for (; i < s.size(); ++i) {
      if (s[i] == '\n' || s[i] == '\r') return i;
    }
    return std::string_view::npos;
  }

  std::string partial_;
  bool after_cr_ = false;
};

}  // namespace vorn::capture
