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
    Feed(chunk, on_line, on_line);
  }
  // The same with the lines that lie in the splitter's own buffer (one begun in an earlier
  // chunk) handed to `on_own_line`, which must copy what it keeps of them.
  template <typename OnLine, typename OnOwnLine>
  void Feed(std::string_view chunk, OnLine&& on_line, OnOwnLine&& on_own_line) {
    if (chunk.empty()) return;
    const size_t size = chunk.size();
    // The LF of a CR LF that the chunk before ended with ends nothing.
    std::uint64_t lf_of_cr_lf = after_cr_ && chunk[0] == '\n' ? 1 : 0;
    size_t i = lf_of_cr_lf;
    after_cr_ = chunk[size - 1] == '\r';
    // The line ends of each 64 bytes as a bit mask, its bits taken from the lowest, a CR LF
    // one end at its CR: a log's lines are short, and searching afresh from each line's start
    // scanned most bytes twice.
    for (size_t base = 0; base < size; base += 64) {
      const Window window = Scan(chunk, base);
      // The CRs that a LF follows, the LF perhaps the first byte of the next window.
      const bool lf_next = base + 64 < size && chunk[base + 64] == '\n';
      const std::uint64_t cr_lf = window.cr & ((window.lf >> 1) | (std::uint64_t{lf_next} << 63));
      std::uint64_t ends = (window.cr | window.lf) & ~((cr_lf << 1) | lf_of_cr_lf);
      lf_of_cr_lf = cr_lf >> 63;
      while (ends != 0) {
        const auto at = static_cast<size_t>(__builtin_ctzll(ends));
        ends &= ends - 1;
        const size_t end = base + at;
        const std::string_view piece(chunk.data() + i, end - i);
        if (partial_.empty()) [[likely]] {
          on_line(piece);
        } else {
          partial_.append(piece);
          on_own_line(std::string_view(partial_));
          partial_.clear();
        }
        i = end + 1 + ((cr_lf >> at) & 1);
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
  struct Window {
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
  };
  // Bit j for a CR, and for a LF, at at + j.
  static Window Scan(std::string_view s, size_t at) {
    Window w;
    size_t j = 0;
#if defined(__SSE2__)
    if (at + 64 <= s.size()) {
      const __m128i lf = _mm_set1_epi8('\n');
      const __m128i cr = _mm_set1_epi8('\r');
      for (; j < 64; j += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + at + j));
        w.cr |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))} << j;
        w.lf |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))} << j;
      }
      return w;
    }
#endif
    for (; j < 64 && at + j < s.size(); ++j) {
      w.cr |= std::uint64_t{s[at + j] == '\r'} << j;
      w.lf |= std::uint64_t{s[at + j] == '\n'} << j;
    }
    return w;
  }

  std::string partial_;
  bool after_cr_ = false;
};

}  // namespace vorn::capture
