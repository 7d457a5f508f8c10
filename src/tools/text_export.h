// The text export of a list view: the file formats of one record and the export command of
// the text export dialog, without its widgets.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/id_record.h"
#include "ledger/ledger.h"
#include "platform/prompter.h"
#include "platform/ui_hooks.h"

namespace vorn::tools {

// The dialog's two forms in cp932, plain text and comma-separated values; Table (the
// dialog's third choice) and Json, in UTF-8 for today's spreadsheets and scripts
// (text_export_table.h).
enum class ExportForm { Plain = 0, Csv = 1, Table = 2, Json = 3 };

// A sequence number of four digits at least: 0001, 0010, 9999, 10000.
std::string ExportNumber(int number);

// The text of one record (cp932) numbered export_count + 1; adds 1 to export_count.
// `mark_symbol` is the record's group symbol ("" for group 0). The plain form is two lines
// with CR LF between them; neither form carries the final line end.
std::string format_export_line(const ledger::IdRecord& record, std::string_view mark_symbol,
                               ExportForm form, int& export_count);

// The whole export file of the records `indexes` (1-based, in output order): every line
// ended by CR LF (by LF in Json).
std::string ExportBytes(const ledger::Ledger& ledger, const std::vector<int>& indexes,
                        ExportForm form);

// The file the dialog writes for the trimmed name: an absolute name as it stands, "~/…" in
// `home`, any other name (with or without folders of its own) in the chosen folder. The root
// folder gives "/" + name, never "//".
std::filesystem::path ExportPath(const std::filesystem::path& folder, std::string_view name,
                                 const std::filesystem::path& home);

struct ExportRequest {
  std::filesystem::path folder;  // the folder of the file list
  std::string name;              // the file name typed, UTF-8
  ExportForm form = ExportForm::Plain;
  int list_kind = 0;
  std::string search_text;  // cp932
  std::filesystem::path home;  // what "~" stands for
};

// "OK" of the text export dialog: refuses a path with a blank and a name that names no file
// (its last part empty, ".", ".." or a pattern), then writes the records of the view atomically (an existing file is replaced only
// once the new one is complete). True when the file was written; otherwise the user has been
// told why and nothing was changed.
bool export_text(const ledger::Ledger& ledger, const ExportRequest& request,
                 platform::Prompter& prompter, platform::UiHooks& ui);

namespace messages {
inline constexpr std::string_view kBlankInPath = "ファイル名に空白字は使えません。";
std::string BadFileName(std::string_view path);
// With the system's reason on a line of its own, when there is one.
std::string ExportNotWritten(std::string_view path, std::string_view reason);
}  // namespace messages

}  // namespace vorn::tools
