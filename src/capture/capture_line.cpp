#include "capture/capture_line.h"

#include <algorithm>

#include "ledger/id_record.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::capture {

namespace {

// text::FixedField appended in place: padded, or cut without leaving half a character.
void AppendField(std::string& out, std::string_view value, int width) {
  const auto w = static_cast<size_t>(width);
  if (value.size() <= w) {
    out.append(value).append(w - value.size(), ' ');
    return;
  }
  out.append(value.substr(0, w));
  if (text::EndsInsideDoubleByte(value, w)) out.back() = ' ';
}

}  // namespace

std::string BuildCaptureLine(std::string_view number, std::string_view id,
                             std::string_view handle, std::string_view date,
                             std::string_view time, std::string_view label) {
  std::string line;
  line.reserve(kCaptureLineWidth);
  line.append("   ");
  AppendField(line, number, kNumberWidth);
  line.push_back(' ');
  AppendField(line, id, ledger::kIdWidth);
  line.push_back(' ');
  AppendField(line, handle, ledger::kHandleWidth);
  line.push_back(' ');
  AppendField(line, date, kCapturedDateWidth);
  line.push_back(' ');
  AppendField(line, time, kCapturedTimeWidth);
  line.push_back(' ');
  AppendField(line, label, kLabelWidth);
  return line;
}

std::string_view CapturedId(std::string_view line) { return text::Trim(text::Columns(line, 8, 15)); }

std::string_view CapturedHandle(std::string_view line) {
  return text::Trim(text::Columns(line, 17, 36));
}

std::string_view CapturedLabel(std::string_view line) {
  return text::Trim(text::Columns(line, 58, 83));
}

std::string WithHandle(std::string_view line, std::string_view handle, int last_column) {
  std::string out = text::FixedField(text::Columns(line, 1, 16), 16);
  out.append(text::FixedField(handle, ledger::kHandleWidth));
  out.append(text::Columns(line, 37, last_column));
  return out;
}

void MarkShortForm(std::string& line, std::string_view mark, int to) {
  if (line.size() > static_cast<size_t>(to)) line.resize(static_cast<size_t>(to));
  line.resize(std::max(line.size(), size_t{3}), ' ');
  line.replace(0, 3, mark);
  while (line.size() > mark.size() && line.back() == ' ') line.pop_back();
}

}  // namespace vorn::capture
