// The captured-entry line: 83 columns of cp932 text.
//   1-3 status mark, 4-6 number, 8-15 ID, 17-36 handle, 38-47 date, 49-56 time, 58-83 label,
// each field blank-padded and separated by one blank.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ledger/id_record.h"
#include "text/byte_text.h"

namespace vorn::capture {

inline constexpr int kCaptureLineWidth = 83;
inline constexpr int kNumberWidth = 3;
inline constexpr int kCapturedDateWidth = 10;
inline constexpr int kCapturedTimeWidth = 8;
inline constexpr int kLabelWidth = 26;

// The six fields of an entry line, as the rules read them; a field left out is blank.
struct EntryFields {
  std::string_view number{};
  std::string_view id{};
  std::string_view handle{};
  std::string_view date{};
  std::string_view time{};
  std::string_view label{};
};

// Three blanks, then the six fields, each padded or cut to its width (never half a
// double-byte character). `line` is overwritten; its buffer is reused, so a read that builds
// a million entries allocates for none of them. The fields must not view `line`.
void BuildCaptureLine(std::string& line, const EntryFields& fields);
// The same on the stack, for an entry that waits for a later line.
using CaptureLineBytes = std::array<char, kCaptureLineWidth>;
void BuildCaptureLine(CaptureLineBytes& line, const EntryFields& fields);
std::string BuildCaptureLine(std::string_view number, std::string_view id,
                             std::string_view handle, std::string_view date,
                             std::string_view time, std::string_view label);

// text::FixedField written over `width` blanks at `at`: the value, cut without leaving half a
// character, and no value of its own.
void PutField(char* at, std::string_view value, int width);

// The readers: trimmed columns 8-15, 17-36 and 58-83. The ID is read several times of every
// entry: inline, and most IDs fill their columns, with no blank to trim.
inline std::string_view CapturedId(std::string_view line) {
  if (line.size() >= 15 && line[7] != ' ' && line[14] != ' ') return line.substr(7, 8);
  return text::Trim(text::Columns(line, 8, 15));
}
std::string_view CapturedHandle(std::string_view line);
std::string_view CapturedLabel(std::string_view line);
// !CapturedHandle(line).empty(), answered at the first byte of a handle rather than after
// trimming its padding: it is asked several times of every entry, so it is inline too.
inline bool HasCapturedHandle(std::string_view line) {
  const std::string_view field = text::Columns(line, 17, 36);
  if (field.size() == ledger::kHandleWidth) {
    // A whole field is read as three words.
    std::uint64_t front;
    std::uint64_t middle;
    std::uint32_t back;
    std::memcpy(&front, field.data(), 8);
    std::memcpy(&middle, field.data() + 8, 8);
    std::memcpy(&back, field.data() + 16, 4);
    return front != 0x2020202020202020ULL || middle != 0x2020202020202020ULL || back != 0x20202020U;
  }
  for (const char c : field) {
    if (c != ' ') return true;
  }
  return false;
}

// Columns 1-16 of `line` + `handle` in its 20-column field + columns 37 to `last_column`.
std::string WithHandle(std::string_view line, std::string_view handle, int last_column);
// The same made in place.
void PutHandle(std::string& line, std::string_view handle, int last_column);

// `mark` (three columns) + columns 4..to of `line` without trailing blanks (the shortened list
// forms), made in place.
void MarkShortForm(std::string& line, std::string_view mark, int to);

}  // namespace vorn::capture
