#include "capture/capture_line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "ledger/id_record.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::capture {

namespace {

// Copies n bytes as a few word moves, the last of them overlapping the one before: an entry's
// fields are a few bytes to a few dozen, and a call to the library's copy for each of the six
// fields of every entry was a tenth of a merge read. Inline for the same reason.
[[gnu::always_inline]] inline void CopyFieldBytes(char* to, const char* from, size_t n) {
  const auto move = [&](size_t at, auto word) {
    std::memcpy(&word, from + at, sizeof word);
    std::memcpy(to + at, &word, sizeof word);
  };
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8) move(i, std::uint64_t{});
    move(n - 8, std::uint64_t{});
  } else if (n >= 4) {
    move(0, std::uint32_t{});
    move(n - 4, std::uint32_t{});
  } else if (n >= 2) {
    move(0, std::uint16_t{});
    move(n - 2, std::uint16_t{});
  } else if (n == 1) {
    to[0] = from[0];
  }
}

inline void PutFieldBytes(char* at, std::string_view value, size_t width) {
  const size_t n = std::min(value.size(), width);
  CopyFieldBytes(at, value.data(), n);
  if (value.size() > width && text::EndsInsideDoubleByte(value, width)) at[width - 1] = ' ';
}

// The same for a width known here: a value that fills its field, as most IDs, dates and times
// do, is one copy of a fixed size.
template <size_t Width>
[[gnu::always_inline]] inline void PutFixedField(char* at, std::string_view value) {
  if (value.size() < Width) {
    CopyFieldBytes(at, value.data(), value.size());
    return;
  }
  std::memcpy(at, value.data(), Width);
  if (value.size() > Width && text::EndsInsideDoubleByte(value, Width)) at[Width - 1] = ' ';
}

constexpr std::array<char, kCaptureLineWidth> BlankLine() {
  std::array<char, kCaptureLineWidth> blanks{};
  blanks.fill(' ');
  return blanks;
}

}  // namespace

void PutField(char* at, std::string_view value, int width) {
  PutFieldBytes(at, value, static_cast<size_t>(width));
}

namespace {

constexpr std::array<char, kCaptureLineWidth> kBlank = BlankLine();

// Each field put in place over a blank line, after the three status columns and a blank.
void PutFields(char* line, const EntryFields& f) {
  // Each field one blank after the one before, the first after the three status columns.
  constexpr size_t kNumberAt = 3;
  constexpr size_t kIdAt = kNumberAt + kNumberWidth + 1;
  constexpr size_t kHandleAt = kIdAt + ledger::kIdWidth + 1;
  constexpr size_t kDateAt = kHandleAt + ledger::kHandleWidth + 1;
  constexpr size_t kTimeAt = kDateAt + kCapturedDateWidth + 1;
  constexpr size_t kLabelAt = kTimeAt + kCapturedTimeWidth + 1;
  static_assert(kLabelAt + kLabelWidth == kCaptureLineWidth);
  PutFixedField<kNumberWidth>(line + kNumberAt, f.number);
  PutFixedField<ledger::kIdWidth>(line + kIdAt, f.id);
  PutFixedField<ledger::kHandleWidth>(line + kHandleAt, f.handle);
  PutFixedField<kCapturedDateWidth>(line + kDateAt, f.date);
  PutFixedField<kCapturedTimeWidth>(line + kTimeAt, f.time);
  PutFixedField<kLabelWidth>(line + kLabelAt, f.label);
}

}  // namespace

// Made blank in one copy of a fixed size: a resize first would fill what the copy fills.
void BuildCaptureLine(std::string& line, const EntryFields& fields) {
  line.assign(kBlank.data(), kBlank.size());
  PutFields(line.data(), fields);
}

void BuildCaptureLine(CaptureLineBytes& line, const EntryFields& fields) {
  line = kBlank;
  PutFields(line.data(), fields);
}

std::string BuildCaptureLine(std::string_view number, std::string_view id,
                             std::string_view handle, std::string_view date,
                             std::string_view time, std::string_view label) {
  std::string line;
  BuildCaptureLine(line, {number, id, handle, date, time, label});
  return line;
}

std::string_view CapturedHandle(std::string_view line) {
  return text::Trim(text::Columns(line, 17, 36));
}

std::string_view CapturedLabel(std::string_view line) {
  return text::Trim(text::Columns(line, 58, 83));
}

std::string WithHandle(std::string_view line, std::string_view handle, int last_column) {
  std::string out(line.substr(0, static_cast<size_t>(std::max(last_column, 0))));
  PutHandle(out, handle, last_column);
  return out;
}

void PutHandle(std::string& line, std::string_view handle, int last_column) {
  constexpr size_t kHandleFrom = 16;
  constexpr size_t kHandleTo = kHandleFrom + ledger::kHandleWidth;
  // Columns 1-16 stay as they are (blank-padded), 37 to `last_column` follow the field.
  if (line.size() > static_cast<size_t>(last_column)) {
    line.resize(std::max(static_cast<size_t>(std::max(last_column, 0)), kHandleTo));
  }
  if (line.size() < kHandleTo) line.resize(kHandleTo, ' ');
  std::fill_n(line.begin() + kHandleFrom, ledger::kHandleWidth, ' ');
  PutField(line.data() + kHandleFrom, handle, ledger::kHandleWidth);
}

void MarkShortForm(std::string& line, std::string_view mark, int to) {
  if (line.size() > static_cast<size_t>(to)) line.resize(static_cast<size_t>(to));
  line.resize(std::max(line.size(), size_t{3}), ' ');
  if (mark.size() == 3) {
    // The marks are three columns: written over, not spliced in.
    std::memcpy(line.data(), mark.data(), 3);
  } else {
    line.replace(0, 3, mark);
  }
  // The blanks after the last field go at once: an entry not in the ledger is cut so.
  line.resize(std::max(text::TrimRight(line).size(), mark.size()));
}

}  // namespace vorn::capture
