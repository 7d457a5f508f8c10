// vornbook-cli export: the records of a view in the text export format, as the text export
// dialog writes them.
#include <cerrno>

#include "cli/commands.h"
#include "cli/terminal_output.h"
#include "cli/view_options.h"
#include "ledger/file_io.h"
#include "tools/text_export.h"

namespace vorn::cli {

int RunExport(const Invocation& cmd) {
  ViewOptions options;
  if (const std::string problem = ParseViewOptions(cmd, options); !problem.empty()) {
    return UsageError(*cmd.command, problem);
  }
  text::SystemClock clock;
  tools::AppState app(cmd.program_dir, clock);
  const auto indexes = LoadView(app, options);
  if (!indexes) return kExitFailed;
  // An empty view leaves an existing output file as it is.
  if (indexes->empty()) return kExitOk;

  const auto form = static_cast<tools::ExportForm>(
      cmd.ChoiceValue("--format", static_cast<int>(tools::ExportForm::Plain)));
  std::string bytes = tools::ExportBytes(app.ledger, *indexes, form);
  // The forms for spreadsheets and scripts are UTF-8 whatever the destination.
  if (form == tools::ExportForm::Plain || form == tools::ExportForm::Csv) {
    bytes = Encoded(bytes, ChosenOutputEncoding(cmd));
  }
  if (!options.output) {
    return WriteText(stdout, bytes) && FlushStandardOutput() ? kExitOk : kExitFailed;
  }
  errno = 0;
  if (!ledger::ReplaceFileAtomically(*options.output, bytes, ledger::FileRole::Output)) {
    ReportFailure(tools::messages::ExportNotWritten(options.output->string(), ledger::ErrorText(errno)));
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace vorn::cli
