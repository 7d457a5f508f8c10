/*
 * Cuts a shown date into six parts, joins the typed parts into one normalised stamp and writes it
 * to the matching records. ApplyDateEdit validates before it touches the ledger, so bad input
 * changes nothing.
 */
#include "tools/date_edit.h"

#include <cerrno>
#include <cstring>

#include "text/byte_text.h"
#include "text/date_text.h"

namespace vorn::tools {
namespace {

struct PartColumns {
  int from;
  int to;
};
// Columns count from 1 and include both ends: in "2024-03-05 07:08:09", {9, 10} is "05".
constexpr std::array<PartColumns, 6> kPartColumns{{{1, 4}, {6, 7}, {9, 10}, {12, 13}, {15, 16}, {18, 19}}};

// A box that holds a separator would shift the other parts into wrong places.
bool HoldsSeparator(std::string_view box) {
  return box.find_first_of("-/:") != std::string_view::npos;
}

}  // namespace

DateBoxes SplitDateText(std::string_view shown) {
  DateBoxes boxes;
  for (size_t i = 0; i < boxes.size(); ++i) {
    boxes[i] = std::string(text::Columns(shown, kPartColumns[i].from, kPartColumns[i].to));
  }
  return boxes;
}

std::optional<std::string> NormaliseDate(const DateBoxes& b) {
  for (const auto& box : b) {
    if (HoldsSeparator(box)) return std::nullopt;
  }
  const std::string date(text::ReadDate(b[0] + "-" + b[1] + "-" + b[2]));
  const std::string time(text::ReadTime(b[3] + ":" + b[4] + ":" + b[5]));
  // The readers' blank values mark an unreadable part; one bad half rejects the whole stamp.
  if (date == text::kBlankDate || time == text::kBlankTime) return std::nullopt;
  return date + " " + time;
}

DateEditResult ApplyDateEdit(ledger::Ledger& ledger, std::string_view id, const DateBoxes& boxes) {
  const auto date = NormaliseDate(boxes);
  if (!date) return {DateEditStatus::Invalid, {}};
  id = text::Trim(id);
  bool found = false;
  // Record numbers start at 1, and the search goes on after a match because several records can
  // share an ID.
  for (int k = 1; k <= ledger.RecordCount(); ++k) {
    if (ledger.Record(k).TrimmedId() != id) continue;
    found = true;
    ledger::IdRecord after = ledger.Record(k);
    after.SetDate(*date);
    // Records updated before the failing one keep their new date.
    if (!ledger.UpdateRecord(k, after)) return {DateEditStatus::WriteFailed, {}, errno};
  }
  if (!found) return {DateEditStatus::NoRecord, {}};
  return {DateEditStatus::Written, *date};
}

namespace messages {

std::string DateNotWritten(std::string_view data_file_name, std::string_view reason) {
  return std::string(data_file_name) + " に書き込めませんでした。\n" + std::string(reason);
}

}  // namespace messages
}  // namespace vorn::tools
