// The two capture sources that are not logs: list files of the ID PICK program and data
// files of this program.
#include <array>

#include "capture/capture_line.h"
#include "capture/capture_rules.h"
#include "capture/capture_texts.h"
#include "ledger/id_record.h"
#include "text/byte_text.h"
#include "text/date_text.h"

namespace vorn::capture {
namespace {

constexpr int kPickFields = 11;

// Up to eleven TAB-separated fields; the last one read runs to the end of the line (field 11
// is always the rest of the line).
int SplitPickFields(std::string_view line, std::array<std::string_view, kPickFields>& fields) {
  int n = 0;
  size_t start = 0;
  while (n < kPickFields - 1) {
    const size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) break;
    fields[static_cast<size_t>(n++)] = line.substr(start, tab - start);
    start = tab + 1;
  }
  fields[static_cast<size_t>(n++)] = line.substr(start);
  return n;
}

// The memo lines of the fields present, each followed by CR LF.
std::string PickMemo(const std::array<std::string_view, kPickFields>& fields, int count) {
  const CaptureTexts& t = Texts();
  std::string memo;
  auto add = [&memo](std::string_view head, std::string_view value) {
    memo.append(head).append(value).append("\r\n");
  };
  for (int f = 3; f <= 6 && f <= count; ++f) {
    const std::string head = "Memo" + std::to_string(f - 2) + " : ";
    add(head, text::Trim(fields[static_cast<size_t>(f - 1)]));
  }
  if (count >= 7) add(t.pick_sex, fields[6]);
  if (count >= 8) add(t.pick_address, fields[7]);
  if (count >= 9) add(t.pick_count, fields[8]);
  if (count >= 11) add(t.pick_last_date, text::ReadDate(text::Trim(fields[10])));
  return memo;
}

}  // namespace

bool IdPickLine(const RuleInput& in, Given& out) {
  if (in.line.find('\t') == std::string_view::npos) return false;
  std::array<std::string_view, kPickFields> fields{};
  const int count = SplitPickFields(in.line, fields);
  const std::string id = text::CutBytes(text::Trim(fields[0]), ledger::kIdWidth);
  const std::string handle = text::CutBytes(text::Trim(fields[1]), ledger::kHandleWidth);
  const text::DateText date = count >= 10 ? text::ReadDate(text::Columns(text::Trim(fields[9]), 1, 10))
                                           : text::DateText(text::kBlankDate);
  // The k-th entry kept owns memo slot k.
  out.AcceptWithPickMemo(BuildCaptureLine("", id, handle, date, text::kBlankTime, Texts().idpick),
                         PickMemo(fields, count));
  return true;
}

bool DataFileLine(const RuleInput& in, Given& out) {
  if (in.line.size() != static_cast<size_t>(kCaptureLineWidth)) return false;
  out.Accept(std::string(in.line));
  return true;
}

}  // namespace vorn::capture
