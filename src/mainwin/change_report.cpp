/*
 * Compares each stored value with the shown one and appends a two-line part for a difference,
 * joining the parts with line breaks. Handle and memo are compared as cp932 bytes and become UTF-8
 * only when they enter the report. The date is never compared: the flag alone adds its part.
 */
#include "mainwin/change_report.h"

#include "ledger/marks.h"
#include "text/cp932.h"

namespace vorn::mainwin {
namespace {

constexpr std::string_view kAfter = "　　　変更後 　";
constexpr std::string_view kNoGroup = "無印";

void AddPart(std::string& report, std::string_view old_line, std::string_view new_value) {
  if (!report.empty()) report += '\n';
  report += old_line;
  report += '\n';
  report += kAfter;
  report += new_value;
}

std::string OldGroupSymbol(std::string_view digit) {
  const int group = ledger::GroupOfDigit(digit);
  return std::string(group == 0 ? kNoGroup : ledger::GroupSymbolUtf8(group));
}

}  // namespace

std::string BuildChangeReport(const ledger::IdRecord& old, const ShownData& shown,
                              bool date_overwrite, std::string_view now) {
  std::string report;
  if (old.TrimmedHandle() != shown.handle) {
    AddPart(report, "【旧ハンドル】 " + text::Cp932ToUtf8(old.TrimmedHandle()),
            text::Cp932ToUtf8(shown.handle));
  }
  // The group is compared as digit text: stored "3" equals shown group 3.
  if (old.TrimmedGroup() != std::to_string(shown.group)) {
    AddPart(report, "【旧グループ】 " + OldGroupSymbol(old.TrimmedGroup()),
            text::Cp932ToUtf8(shown.group_label));
  }
  // Both lines carry a fixed note, so the report tells that the memo changed but not how.
  if (old.TrimmedMemo() != shown.memo) {
    AddPart(report, "【旧メモ　　】 （表示省略）", "（表示省略）");
  }
  if (date_overwrite) {
    // The blank after the caption only separates it from parts above.
    const std::string caption = report.empty() ? "【旧ＤＡＴＥ】" : "【旧ＤＡＴＥ】 ";
    AddPart(report, caption + text::Cp932ToUtf8(old.Date()), now);
  }
  return report;
}

}  // namespace vorn::mainwin
