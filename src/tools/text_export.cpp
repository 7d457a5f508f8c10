/*
 * Builds the export content of a list view and writes it to one file. export_text drives the run:
 * it resolves the path, refuses blanks and bad names, picks the record indexes, has ExportBytes
 * make the whole content in memory and then replaces the file in one step. ExportBytes numbers the
 * records from 1 in the order of the indexes, whatever their own index is, and passes each to the
 * formatter of the chosen form.
 */
#include "tools/text_export.h"

#include <cerrno>
#include <cstring>

#include "ledger/file_io.h"
#include "ledger/marks.h"
#include "ledger/record_selection.h"
#include "text/byte_text.h"
#include "tools/text_export_table.h"

namespace vorn::tools {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The plain form's memo line starts under the date of a record with a group symbol.
constexpr size_t kMemoIndent = 38;

std::string Quoted(std::string_view field) {
  std::string out = "\"";
  out += field;
  out += '"';
  return out;
}

// A name whose last part names no file, or the file pattern the name box starts with.
bool IsBadFileName(std::string_view name) {
  // Without a slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole name is the
  // last part; "a/b/" leaves an empty last part.
  const std::string_view last = name.substr(name.find_last_of('/') + 1);
  return last.empty() || last == "." || last == ".." || name == "~" ||
         name.find_first_of(std::string_view("*?\0", 3)) != std::string_view::npos;
}

// The folder with one "/" after it.
std::string FolderPrefix(const std::filesystem::path& folder) {
  std::string path = folder.string();
  while (!path.empty() && path.back() == '/') path.pop_back();
  // The loop has turned "/home/u//" into "/home/u" and "/" into an empty string, so one slash is
  // right in both cases.
  return path + '/';
}

}  // namespace

std::string ExportNumber(int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits;
}

std::string format_export_line(const ledger::IdRecord& record, std::string_view mark_symbol,
                               ExportForm form, int& export_count) {
  const std::string number = ExportNumber(++export_count);
  std::string out;
  if (form == ExportForm::Csv) {
    out = number + "," + std::string(text::Trim(mark_symbol)) + "," +
          std::string(record.TrimmedId()) + "," + Quoted(record.TrimmedHandle()) + "," +
          Quoted(record.TrimmedMemo()) + "," + Quoted(record.Date());
  } else {
    out = number + " " + std::string(mark_symbol) + " " + std::string(record.Id()) + " " +
          std::string(record.Handle()) + " " + std::string(record.Date());
    out += kLineEnd;
    out.append(kMemoIndent, ' ');
    out += record.Memo();
  }
  return out;
}

std::string ExportBytes(const ledger::Ledger& ledger, const std::vector<int>& indexes,
                        ExportForm form) {
  std::string out = form == ExportForm::Table && !indexes.empty() ? TableHeader() : "";
  int export_count = 0;
  ledger::MarkConversion mark;
  for (const int k : indexes) {
    // Convert is not told the record, so MarkRecordIndex has to be set before it; MarkSymbol is
    // read after it.
    mark.MarkRecordIndex = k;
    mark.Convert(ledger);
    const ledger::IdRecord& record = ledger.Record(k);
    if (form == ExportForm::Table) {
      out += TableRow(record, mark.MarkSymbol, ++export_count);
    } else if (form == ExportForm::Json) {
      out += JsonLine(record, mark.MarkSymbol, ++export_count);
    } else {
      // This formatter raises export_count itself and leaves off the final line end; the table and
      // JSON ones take a number already raised and end their own lines.
      out += format_export_line(record, mark.MarkSymbol, form, export_count);
      out += kLineEnd;
    }
  }
  return out;
}

std::filesystem::path ExportPath(const std::filesystem::path& folder, std::string_view name,
                                 const std::filesystem::path& home) {
  const std::string_view trimmed = text::Trim(name);
  if (trimmed.starts_with('/')) return std::string(trimmed);
  if (trimmed.starts_with("~/")) return FolderPrefix(home) + std::string(trimmed.substr(2));
  return FolderPrefix(folder) + std::string(trimmed);
}

bool export_text(const ledger::Ledger& ledger, const ExportRequest& request,
                 platform::Prompter& prompter, platform::UiHooks& ui) {
  const platform::BusyScope busy(ui);
  const std::filesystem::path path = ExportPath(request.folder, request.name, request.home);
  const std::string shown = path.string();
  // The whole path is searched, so a blank in the chosen folder is refused just like one inside
  // the file name.
  if (shown.find(' ') != std::string::npos) {
    prompter.Warn(messages::kBlankInPath);
    return false;
  }
  if (IsBadFileName(text::Trim(request.name))) {
    prompter.Warn(messages::BadFileName(shown));
    return false;
  }
  // An empty selection is no error: the content is then empty in all forms, and an empty file is
  // written.
  const std::vector<int> indexes =
      ledger::SelectRecords(ledger, request.list_kind, request.search_text);
  if (!ledger::ReplaceFileAtomically(path, ExportBytes(ledger, indexes, request.form),
                                      ledger::FileRole::Output)) {
    // errno has to be read straight after the failed write, before another call can overwrite it.
    prompter.Warn(messages::ExportNotWritten(shown, ledger::ErrorText(errno)));
    return false;
  }
  return true;
}

namespace messages {
std::string BadFileName(std::string_view path) {
  return std::string(path) + "\nファイル名が正しくありません。";
}
std::string ExportNotWritten(std::string_view path, std::string_view reason) {
  std::string text = std::string(path) + "\nファイルに書き込めませんでした。";
  if (!reason.empty()) text += "\n" + std::string(reason);
  return text;
}
}  // namespace messages

}  // namespace vorn::tools
