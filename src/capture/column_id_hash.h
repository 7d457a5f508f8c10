// The hash of the ID a rule reads at a column, worked out ahead of its look-up for nearly
// every line of a read.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "ledger/id_index.h"
#include "text/byte_text.h"

namespace vorn::capture {

// IdIndex::HashOf of columns from..from+7 of the line, trimmed. Where the line holds all eight,
// they are trimmed in one word: byte by byte, the blanks of an ID's field cost more than the
// rest of the hash.
inline std::uint64_t ColumnIdHash(std::string_view line, int from) {
  const auto at = static_cast<size_t>(from - 1);
  if (from < 1 || line.size() < at + 8) {
    return ledger::IdIndex::HashOf(text::Trim(text::Columns(line, from, from + 7)));
  }
  std::uint64_t word;
  std::memcpy(&word, line.data() + at, 8);
  // The top bit of each byte that is not a blank (little-endian: byte i is bits 8i..8i+7).
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t x = word ^ 0x2020202020202020ULL;
  const std::uint64_t kept = (((x & kLow7) + kLow7) | x) & ~kLow7;
  if (kept == 0) return ledger::IdIndex::HashOf({});
  const auto first = static_cast<size_t>(__builtin_ctzll(kept)) / 8;
  const auto last = static_cast<size_t>(63 - __builtin_clzll(kept)) / 8;
  return ledger::IdIndex::HashOf(line.substr(at + first, last - first + 1));
}

}  // namespace vorn::capture
