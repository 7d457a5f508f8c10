// The printed list of a view as data: pages of lines, each line a few texts at character
// columns. A painter draws it on a printer or a PDF file; the layout itself knows no device.
#pragma once

#include <string>
#include <vector>

#include "ledger/ledger.h"

namespace vorn::tools {

// The print origin on the paper, in millimetres from the left and the top edge.
inline constexpr double kPrintLeftMm = 20;
inline constexpr double kPrintTopMm = 10;

// The columns (character cells of the printer font, 1 = the print origin).
inline constexpr int kNumberColumn = 5;
inline constexpr int kIdColumn = 11;
inline constexpr int kSymbolColumn = 22;
inline constexpr int kHandleColumn = 25;
inline constexpr int kThirdColumn = 47;   // the date, or the memo without the date
inline constexpr int kFourthColumn = 68;  // the memo after the date

inline constexpr int kDefaultLinesPerPage = 45;

struct PrintOptions {
  int lines_per_page = kDefaultLinesPerPage;
  bool memo = true;  // MemoOption
  bool date = true;  // DateOption
};

struct PrintItem {
  int column = 1;
  std::string text;  // cp932, as stored (trailing blanks kept)
  bool operator==(const PrintItem&) const = default;
};

using PrintLine = std::vector<PrintItem>;

struct PrintPage {
  std::vector<PrintLine> lines;
};

// The print state of one job: lineNo runs on across pages, and a new page begins after every
// `lines_per_page` lines. A page is opened by the line that needs it, so a job whose last
// page is full ends without an empty page.
class PrintLayout {
 public:
  // A number of lines per page below 1 is taken as the default.
  PrintLayout(const ledger::Ledger& ledger, PrintOptions options);

  // One line for record i (1-based).
  void print_record(int i);

  const std::vector<PrintPage>& pages() const { return pages_; }

 private:
  const ledger::Ledger& ledger_;
  PrintOptions options_;
  int lineNo = 1;
  int pageEnd;
  bool page_break_due_ = true;
  std::vector<PrintPage> pages_;
};

// The pages of the records `indexes` (1-based, in print order).
std::vector<PrintPage> print_list(const ledger::Ledger& ledger, const std::vector<int>& indexes,
                                  const PrintOptions& options);

}  // namespace vorn::tools
