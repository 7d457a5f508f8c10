/*
 * Compiles a list of shapes into the tables that Candidates and Fits read. The constructor lays
 * each shape out as mask and value bytes, picks a few key columns that together touch every shape
 * with a text, then fills the length table, the word tests and the byte classes of each key
 * column. Shape k is bit k throughout, so the list order is what identifies a rule. Shapes beyond
 * the fixed limits throw std::logic_error while the filter is built.
 */
#include "capture/line_shape.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/cp932.h"

namespace vorn::capture {
namespace {

// A shape as a byte mask and the bytes under it over the first columns.
struct ShapeBytes {
  std::array<unsigned char, ShapeFilter::kColumns> mask{};
  std::array<unsigned char, ShapeFilter::kColumns> value{};
  size_t length = 0;  // the least line length
};

// Turns 1-based columns into 0-based bytes: "ab" at column 6 sets bytes 5 and 6 and raises the
// length to at least 7.
ShapeBytes Lay(const LineShape& shape) {
  ShapeBytes out;
  out.length = static_cast<size_t>(std::max(shape.min_length, 0));
  for (const ColumnText& t : shape.texts) {
    if (t.text.empty()) continue;
    const std::string bytes = text::Cp932(t.text);
    const size_t at = static_cast<size_t>(t.column - 1);
    if (t.column < 1 || at + bytes.size() > ShapeFilter::kColumns) {
      throw std::logic_error("a line shape reaches past its columns");
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
      out.mask[at + i] = 0xFF;
      out.value[at + i] = static_cast<unsigned char>(bytes[i]);
    }
    out.length = std::max(out.length, at + bytes.size());
  }
  if (out.length > ShapeFilter::kColumns) throw std::logic_error("a line shape is too long");
  return out;
}

// Loads in the machine's own byte order, as Line::Word does when it copies eight bytes, so mask,
// value and line word match byte for byte.
std::uint64_t Word(const std::array<unsigned char, ShapeFilter::kColumns>& bytes, size_t w) {
  std::uint64_t word;
  std::memcpy(&word, bytes.data() + w * 8, 8);
  return word;
}

// Moves to the front, in turn, the column that asks for a byte of the most shapes that no
// column before it asks of, until every shape is asked; returns how many were moved. The
// order of the rest is kept.
size_t PutCoveringFirst(std::vector<std::uint8_t>& columns, const std::vector<ShapeBytes>& shapes) {
  std::vector<bool> asked(shapes.size(), false);
  const auto newly_asked = [&](std::uint8_t c) {
    size_t count = 0;
    for (size_t k = 0; k < shapes.size(); ++k) count += !asked[k] && shapes[k].mask[c] != 0;
    return count;
  };
  size_t placed = 0;
  while (placed < columns.size()) {
    // Among equals max_element takes the first, so the column standing earliest in the list wins a
    // tie.
    const auto best = std::max_element(
        columns.begin() + static_cast<std::ptrdiff_t>(placed), columns.end(),
        [&](std::uint8_t a, std::uint8_t b) { return newly_asked(a) < newly_asked(b); });
    if (newly_asked(*best) == 0) break;
    for (size_t k = 0; k < shapes.size(); ++k) asked[k] = asked[k] || shapes[k].mask[*best] != 0;
    // Only the columns between `placed` and `best` shift, by one place: with one placed, 5 0 1 2
    // and best 2 become 5 2 0 1.
    std::rotate(columns.begin() + static_cast<std::ptrdiff_t>(placed), best, best + 1);
    ++placed;
  }
  return placed;
}

}  // namespace

ShapeFilter::ShapeFilter(std::span<const LineShape> shapes) {
  if (shapes.size() > kMaxRules) throw std::logic_error("more rules than candidate bits");
  std::vector<ShapeBytes> laid_out;
  for (const LineShape& shape : shapes) laid_out.push_back(Lay(shape));
  std::vector<std::uint8_t> key_columns;
  for (size_t c = 0; c < kFirstColumns; ++c) key_columns.push_back(static_cast<std::uint8_t>(c));
  for (const ShapeBytes& laid : laid_out) {
    // A shape without texts finds nothing and gives c = kColumns, which the test below turns away;
    // it needs no key column.
    const auto* first = std::find(laid.mask.begin(), laid.mask.end(), 0xFF);
    const auto c = static_cast<std::uint8_t>(first - laid.mask.begin());
    if (c >= kFirstColumns && c < kColumns &&
        std::find(key_columns.begin(), key_columns.end(), c) == key_columns.end()) {
      key_columns.push_back(c);
    }
  }
  // Columns not moved to the front ask nothing of a shape still unasked, so they are cut off.
  key_columns.resize(PutCoveringFirst(key_columns, laid_out));
  if (key_columns.size() > kKeyColumns) throw std::logic_error("the shapes need more key columns");
  std::vector<std::array<std::uint64_t, 257>> by_column(key_columns.size());

  for (size_t k = 0; k < laid_out.size(); ++k) {
    const ShapeBytes& laid = laid_out[k];
    const std::uint64_t bit = std::uint64_t{1} << k;
    for (size_t key = 0; key < key_columns.size(); ++key) {
      const size_t c = key_columns[key];
      for (size_t b = 0; b < 256; ++b) {
        if (laid.mask[c] == 0 || laid.value[c] == b) by_column[key][b] |= bit;
      }
      // A column past the line's end: the length table has decided.
      by_column[key][kAbsent] |= bit;
    }
    // Candidates clamps longer lines to kColumns, so the last entry serves them too. A shape of
    // length 7 sets its bit from 7 to 72, and a line of six bytes loses the rule.
    for (size_t n = laid.length; n <= kColumns; ++n) by_length_[n] |= bit;
    for (size_t w = 0; w < Line::kWords; ++w) {
      const std::uint64_t mask = Word(laid.mask, w);
      // A text on bytes 6 to 9 gives two tests, at 0 and at 8; words the shape asks nothing of
      // give none.
      if (mask != 0) tests_.push_back({mask, Word(laid.value, w), static_cast<std::uint8_t>(w * 8)});
    }
    test_begin_[k + 1] = static_cast<std::uint16_t>(tests_.size());
  }
  // The key columns left over admit every rule whatever the byte (class 0).
  for (KeyColumn& key : keys_) key.rules[0] = ~std::uint64_t{0};
  for (size_t c = 0; c < key_columns.size(); ++c) {
    KeyColumn& key = keys_[c];
    key.column = key_columns[c];
    // The key columns stand in order of coverage, not position, hence the maximum: columns 5, 0
    // and 20 give a reach of 21.
    key_reach_ = std::max<size_t>(key_reach_, key.column + 1);
    const auto& admitted = by_column[c];
    size_t classes = 0;
    for (size_t b = 0; b < admitted.size(); ++b) {
      // The search sees only the classes made so far, so byte 0 overwrites the preset class 0. If
      // a single shape asks for 'A' here, the bytes below 'A' share class 0 without its bit, 'A'
      // opens class 1 with it, and the absent byte, which admits every rule, joins class 1.
      const auto* const end = key.rules.begin() + classes;
      const auto* const found = std::find(key.rules.cbegin(), end, admitted[b]);
      if (found == end) {
        if (classes == kMaxClasses) throw std::logic_error("a key column has too many classes");
        key.rules[classes++] = admitted[b];
      }
      key.class_of[b] = static_cast<std::uint8_t>(found - key.rules.cbegin());
    }
  }
}

}  // namespace vorn::capture
