/*
 * Turns record numbers into pages of positioned texts held in memory. print_list makes one
 * PrintLayout per job and calls print_record in the order of the indexes; the line number, the
 * page end and the pending break carry over from call to call.
 */
#include "tools/print_layout.h"

#include "ledger/marks.h"

namespace vorn::tools {
namespace {

int UsableLinesPerPage(int lines) { return lines >= 1 ? lines : kDefaultLinesPerPage; }

}  // namespace

PrintLayout::PrintLayout(const ledger::Ledger& ledger, PrintOptions options)
    : ledger_(ledger), options_(options) {
  options_.lines_per_page = UsableLinesPerPage(options_.lines_per_page);
  pageEnd = options_.lines_per_page;
}

void PrintLayout::print_record(int i) {
  ledger::MarkConversion mark;
  mark.MarkRecordIndex = i;
  mark.Convert(ledger_);
  const ledger::IdRecord& record = ledger_.Record(i);

  PrintLine line = {{kNumberColumn, std::to_string(lineNo)},
                    {kIdColumn, std::string(record.Id())},
                    {kSymbolColumn, mark.MarkSymbol},
                    {kHandleColumn, std::string(record.Handle())}};
  if (options_.date) {
    line.push_back({kThirdColumn, std::string(record.Date())});
    if (options_.memo) line.push_back({kFourthColumn, std::string(record.Memo())});
  } else if (options_.memo) {
    line.push_back({kThirdColumn, std::string(record.Memo())});
  }
  // The flag starts out true, so the first record opens page one and back() below has a page to
  // return.
  if (page_break_due_) {
    pages_.emplace_back();
    page_break_due_ = false;
  }
  pages_.back().lines.push_back(std::move(line));

  ++lineNo;
  // With 45 lines per page, lineNo is 46 after the 45th line: the break falls due and pageEnd
  // moves on to 90.
  if (lineNo == pageEnd + 1) {
    page_break_due_ = true;
    pageEnd += options_.lines_per_page;
  }
}

std::vector<PrintPage> print_list(const ledger::Ledger& ledger, const std::vector<int>& indexes,
                                  const PrintOptions& options) {
  PrintLayout layout(ledger, options);
  for (const int i : indexes) layout.print_record(i);
  return layout.pages();
}

}  // namespace vorn::tools
