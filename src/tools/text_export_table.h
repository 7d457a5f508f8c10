// The export forms for today's tools, both in UTF-8: a table that spreadsheets open at once
// (RFC 4180 with a header row) and JSON Lines for scripts. The two forms of the text export
// dialog stay as they are (text_export.h); these stand beside them.
#pragma once

#include <string>
#include <string_view>

#include "ledger/id_record.h"

namespace vorn::tools {

// The byte-order mark and the header row the table starts with.
std::string TableHeader();

// One row of the table, ended by CR LF: every field quoted, a `"` doubled. The sequence
// number and the ID as formulas of text (="0001"), so that a spreadsheet keeps them as they
// are; a handle or memo that a spreadsheet would take for a formula (= + - @ first) starts with
// an apostrophe. `mark_symbol` is cp932, as the ledger's marks are.
std::string TableRow(const ledger::IdRecord& record, std::string_view mark_symbol, int number);

// One JSON object on one line, ended by LF: number, group (a number, null unless a digit),
// mark, id, handle, memo (blanks trimmed) and date (null when blank).
std::string JsonLine(const ledger::IdRecord& record, std::string_view mark_symbol, int number);

}  // namespace vorn::tools
