// The fixed bytes a log rule needs before it is worth running, and the table that tests
// every rule's bytes in one pass over the first columns of a line.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace vorn::capture {

// A text that must stand at a column (1-based), in UTF-8; compared as its cp932 bytes.
struct ColumnText {
  int column = 0;
  std::string_view text;
};

// Texts at fixed columns and a least length; the line is at least as long as its last text.
struct LineShape {
  static constexpr size_t kMaxTexts = 8;

  constexpr LineShape(std::initializer_list<ColumnText> column_texts, int least_length = 0)
      : min_length(least_length) {
    // More texts than fit fail to compile: the rules are constant-initialised.
    if (column_texts.size() > kMaxTexts) throw "a line shape has too many texts";
    size_t k = 0;
    for (const ColumnText& t : column_texts) texts[k++] = t;
  }

  std::array<ColumnText, kMaxTexts> texts{};
  int min_length = 0;
};

// The shapes of a list of rules, compiled: which rules a line can belong to, in list order.
class ShapeFilter {
 public:
  // The columns a shape may reach.
  static constexpr size_t kColumns = 72;

  explicit ShapeFilter(std::span<const LineShape> shapes);

  // One line for the shape tests, read eight bytes at a time. No shape asks for a byte past
  // the line, because the length table has already excluded it: what a word holds there is
  // masked away.
  class Line {
   public:
    explicit Line(std::string_view line) : line_(line) {}
    // A line that lies in `text`: where the first columns lie in it whatever the line's length,
    // a word is read as it lies, past the line's end too.
    Line(std::string_view line, std::string_view text)
        : line_(line),
          in_place_(std::less_equal<>()(text.data(), line.data()) &&
                    std::less_equal<>()(line.data() + kColumns, text.data() + text.size())) {}

   private:
    friend class ShapeFilter;
    static constexpr size_t kWords = kColumns / 8;
    // The eight bytes from byte `at` (below the line's end) as the tests need them: most
    // shapes ask for one or two words, and copying the first columns of every line was a
    // tenth of a read. A word that runs past the end of a line not in place is its last eight
    // bytes shifted down (little-endian): a short copy through memory there stalled every
    // test of it.
    std::uint64_t Word(size_t at) const {
      const size_t n = line_.size();
      std::uint64_t word = 0;
      if (in_place_) {
        std::memcpy(&word, line_.data() + at, 8);
        return word;
      }
      if (n >= 8) {
        const size_t from = at + 8 <= n ? at : n - 8;
        std::memcpy(&word, line_.data() + from, 8);
        return word >> ((at - from) * 8);
      }
      for (size_t i = at; i < n; ++i) {
        word |= std::uint64_t{static_cast<unsigned char>(line_[i])} << ((i - at) * 8);
      }
      return word;
    }
    std::string_view line_;
    bool in_place_ = false;
  };

  // One bit per rule (bit k for shape k) that the line's length and its key columns leave;
  // the shapes' other bytes are for Fits.
  std::uint64_t Candidates(std::string_view line) const {
    const size_t n = line.size() < kColumns ? line.size() : kColumns;
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    std::uint64_t left = by_length_[n];
    // The key columns are read without a test between them: their look-ups overlap, and they
    // leave most lines of ordinary text with no rule. The few rules they leave of a line are
    // not narrowed further: Fits tests the first whole in fewer steps than more columns took.
    // A line that reaches every key column, as most do, is read without a test of its end.
    if (n >= key_reach_) {
#pragma GCC unroll 8
      for (const KeyColumn& key : keys_) left &= key.rules[key.class_of[bytes[key.column]]];
      return left;
    }
    for (const KeyColumn& key : keys_) {
      left &= key.rules[key.class_of[key.column < n ? bytes[key.column] : kAbsent]];
    }
    return left;
  }
  // True when the line has every byte of shape k, a candidate of the line.
  bool Fits(size_t k, const Line& line) const {
    for (std::uint16_t t = test_begin_[k]; t < test_begin_[k + 1]; ++t) {
      const WordTest& test = tests_[t];
      if ((line.Word(test.at) & test.mask) != test.value) return false;
    }
    return true;
  }

 private:
  // The key columns (0-based), taken from the first sixteen and the first column of every
  // shape that asks for none of those: in turn the column that asks for a byte of the most
  // shapes not yet asked, until each shape that asks for any byte is asked for one (a line of
  // text was tried on a dozen columns in their order before a shape that asks only for a
  // blank in column 6 let it go). For each, the rules that each byte (or its absence) admits,
  // as the byte's class and the class's rules: a column's bytes fall into a few classes, and
  // tables this small stay in the nearest cache while a block's text streams through it.
  static constexpr size_t kFirstColumns = 16;
  static constexpr size_t kAbsent = 256;
  // The rules asking no byte there, each of those asking one byte, and the absent byte.
  static constexpr size_t kMaxClasses = 66;
  // As many as the rules need today, so that their reads are laid out in full; a column left
  // over asks nothing.
  static constexpr size_t kKeyColumns = 6;
  static constexpr size_t kMaxRules = 64;
  struct KeyColumn {
    std::array<std::uint8_t, 257> class_of{};
    std::uint8_t column = 0;
    std::array<std::uint64_t, kMaxClasses> rules{};
  };
  // The bytes of a word that a shape asks for, from byte `at`.
  struct WordTest {
    std::uint64_t mask;
    std::uint64_t value;
    std::uint8_t at;
  };
  std::array<KeyColumn, kKeyColumns> keys_{};
  size_t key_reach_ = 0;  // a line at least this long has a byte at every key column
  std::array<std::uint64_t, kColumns + 1> by_length_{};
  // The word tests of shape k are test_begin_[k] .. test_begin_[k + 1] - 1.
  std::array<std::uint16_t, kMaxRules + 1> test_begin_{};
  std::vector<WordTest> tests_;
};

}  // namespace vorn::capture
