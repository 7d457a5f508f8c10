#include "capture/capture_line.h"

#include "ledger/id_record.h"
#include "text/byte_text.h"

namespace vorn::capture {

std::string BuildCaptureLine(std::string_view number, std::string_view id,
                             std::string_view handle, std::string_view date,
                             std::string_view time, std::string_view label) {
  std::string line;
  line.reserve(kCaptureLineWidth);
  line.append("   ");
  line.append(text::FixedField(number, kNumberWidth)).push_back(' ');
  line.append(text::FixedField(id, ledger::kIdWidth)).push_back(' ');
  line.append(text::FixedField(handle, ledger::kHandleWidth)).push_back(' ');
  line.append(text::FixedField(date, kCapturedDateWidth)).push_back(' ');
  line.append(text::FixedField(time, kCapturedTimeWidth)).push_back(' ');
  line.append(text::FixedField(label, kLabelWidth));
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

std::string MarkedShortForm(std::string_view mark, std::string_view line, int from, int to) {
  std::string out(mark);
  out.append(text::TrimRight(text::Columns(line, from, to)));
  return out;
}

}  // namespace vorn::capture
