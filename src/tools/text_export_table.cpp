/*
 * Formats single records as rows of a quoted, comma-separated UTF-8 table or as JSON objects, one
 * to a line. Record text is trimmed and converted from cp932 first, and only then quoted or
 * escaped, so the escaping works on UTF-8 bytes. Both forms take the sequence number from the
 * caller and bring their own line end.
 */
#include "tools/text_export_table.h"

#include <algorithm>
#include <cstdio>

#include "text/byte_text.h"
#include "text/cp932.h"
#include "tools/text_export.h"

namespace vorn::tools {
namespace {

// The order must match the order in which TableRow joins its fields.
constexpr std::string_view kColumns[] = {"number", "group", "mark", "id", "handle", "memo", "date"};

std::string TableField(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

// ="TEXT": the text itself to a spreadsheet, never a number or a date.
std::string TextFormula(std::string_view utf8) {
  // Quotes are doubled here for the formula's string and again by TableField for the field, so
  // 0001 ends up as "=""0001""" and keeps its zeros.
  std::string formula = "=\"";
  for (const char c : utf8) {
    if (c == '"') formula += '"';
    formula += c;
  }
  return TableField(formula + '"');
}

// A field a spreadsheet would run as a formula is shown as text.
std::string Unrun(std::string utf8) {
  // Only the first character counts, and callers pass trimmed text, so a leading blank cannot hide
  // the sign; +81 becomes '+81.
  if (!utf8.empty() && std::string_view("=+-@").find(utf8.front()) != std::string_view::npos) {
    utf8.insert(0, 1, '\'');
  }
  return utf8;
}

std::string Utf8(std::string_view cp932) { return text::Cp932ToUtf8(text::Trim(cp932)); }

// The date, or empty when the record has none (blank, or the placeholder of a converted
// record, which holds no digit).
std::string DateOf(const ledger::IdRecord& record) {
  const std::string_view date = record.Date();
  const bool has_digit = std::any_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; });
  return has_digit ? std::string(text::Trim(date)) : std::string();
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    // Where char is signed, a UTF-8 byte such as 0xE3 would be negative and pass the < 0x20 test;
    // as unsigned it is copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + '"';
}

}  // namespace

std::string TableHeader() {
  // The UTF-8 byte order mark, by which spreadsheets recognise the encoding; it has to stay at the
  // very start of the file.
  std::string header = "\xEF\xBB\xBF";
  for (const std::string_view column : kColumns) {
    if (column != kColumns[0]) header += ',';
    header += TableField(column);
  }
  return header + "\r\n";
}

std::string TableRow(const ledger::IdRecord& record, std::string_view mark_symbol, int number) {
  return TextFormula(ExportNumber(number)) + ',' + TableField(Utf8(record.TrimmedGroup())) + ',' +
         TableField(Utf8(mark_symbol)) + ',' + TextFormula(Utf8(record.TrimmedId())) + ',' +
         TableField(Unrun(Utf8(record.TrimmedHandle()))) + ',' +
         TableField(Unrun(Utf8(record.TrimmedMemo()))) + ',' + TableField(DateOf(record)) + "\r\n";
}

std::string JsonLine(const ledger::IdRecord& record, std::string_view mark_symbol, int number) {
  const std::string_view group = record.TrimmedGroup();
  // The group goes out as a bare JSON number only when it is a single digit; otherwise null keeps
  // the line valid.
  const bool digit = group.size() == 1 && group[0] >= '0' && group[0] <= '9';
  const std::string date = DateOf(record);
  return "{\"number\":" + std::to_string(number) + ",\"group\":" +
         (digit ? std::string(group) : "null") + ",\"mark\":" + JsonString(Utf8(mark_symbol)) +
         ",\"id\":" + JsonString(Utf8(record.TrimmedId())) +
         ",\"handle\":" + JsonString(Utf8(record.TrimmedHandle())) +
         ",\"memo\":" + JsonString(Utf8(record.TrimmedMemo())) +
         ",\"date\":" + (date.empty() ? "null" : JsonString(date)) + "}\n";
}

}  // namespace vorn::tools
