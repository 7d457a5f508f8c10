// The fixed bytes a log rule needs before it is worth running, and the table that tests
// every rule's bytes in one pass over the first columns of a line.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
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

  // One line for the shape tests, read eight bytes at a time; zero past its end. No shape asks
  // for a byte past the line, because the length table has already excluded it.
  class Line {
   public:
    explicit Line(std::string_view line) : line_(line) {}

   private:
    friend class ShapeFilter;
    static constexpr size_t kWords = kColumns / 8;
    // Word w only as the tests need it: most shapes ask for one or two of them, and copying
    // the first columns of every line was a tenth of a read.
    std::uint64_t Word(size_t w) const {
      const size_t at = w * 8;
      const size_t n = line_.size();
      std::uint64_t word = 0;
      if (at + 8 <= n) {
        std::memcpy(&word, line_.data() + at, 8);
      } else if (at < n && n >= 8) {
        // The line's last eight bytes, shifted down to the word's bytes (little-endian): a
        // short copy through memory here stalled every test of a line's last word.
        std::memcpy(&word, line_.data() + n - 8, 8);
        word >>= (at + 8 - n) * 8;
      } else {
        for (size_t i = at; i < n; ++i) {
          word |= std::uint64_t{static_cast<unsigned char>(line_[i])} << ((i - at) * 8);
        }
      }
      return word;
    }
    std::string_view line_;
  };

  // One bit per rule (bit k for shape k) that the line's length and its key columns leave;
  // the shapes' other bytes are for Fits.
  std::uint64_t Candidates(std::string_view line) const {
    const size_t n = line.size() < kColumns ? line.size() : kColumns;
    std::uint64_t left = by_length_[n];
    // The key columns are read without a test between them: their look-ups overlap, and they
    // leave most lines of ordinary text with no rule. The few rules they leave of a line are
    // not narrowed further: Fits tests the first whole in fewer steps than more columns took.
    for (size_t k = 0; k < key_columns_.size(); ++k) {
      const size_t c = key_columns_[k];
      const KeyColumn& key = keys_[k];
      left &= key.rules[key.class_of[c < n ? static_cast<unsigned char>(line[c]) : kAbsent]];
    }
    return left;
  }
  // True when the line has every byte of shape k.
  bool Fits(size_t k, const Line& line) const {
    for (std::uint16_t t = test_begin_[k]; t < test_begin_[k + 1]; ++t) {
      if ((line.Word(word_[t]) & mask_[t]) != value_[t]) return false;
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
  struct KeyColumn {
    std::array<std::uint8_t, 257> class_of{};
    std::array<std::uint64_t, kMaxClasses> rules{};
  };
  std::vector<std::uint8_t> key_columns_;
  std::vector<KeyColumn> keys_;
  std::array<std::uint64_t, kColumns + 1> by_length_{};
  // The word tests of shape k are test_begin_[k] .. test_begin_[k + 1] - 1.
  std::vector<std::uint16_t> test_begin_;
  std::vector<std::uint8_t> word_;
  std::vector<std::uint64_t> mask_;
  std::vector<std::uint64_t> value_;
};

}  // namespace vorn::capture
