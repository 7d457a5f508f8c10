// vornbook-cli export: the records of a view in the text export format, as the text export
// dialog writes them.
#include <iostream>

#include "cli/commands.h"
#include "cli/terminal_output.h"
#include "cli/view_options.h"
#include "ledger/file_io.h"
#include "tools/text_export.h"

namespace vorn::cli {

int RunExport(const CommandLine& cmd) {
  ViewOptions options;
  if (const std::string problem = ParseViewOptions("export", cmd.args, true, options);
      !problem.empty()) {
    return UsageError(problem);
  }
  text::SystemClock clock;
  tools::AppState app(cmd.program_dir, clock);
  const auto indexes = LoadView(app, options);
  if (!indexes) return kExitFailed;
  // An empty view leaves an existing output file as it is.
  if (indexes->empty()) return kExitOk;

  const auto form = options.format == "csv" ? tools::ExportForm::Csv : tools::ExportForm::Plain;
  const std::string bytes = tools::ExportBytes(app.ledger, *indexes, form);
  if (!options.output) {
    return WriteText(stdout, bytes) && std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
  }
  if (!ledger::ReplaceFileAtomically(*options.output, bytes, ledger::FileRole::Output)) {
    std::cerr << tools::messages::ExportNotWritten(options.output->string(), ledger::ErrorText(errno)) << '\n';
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace vorn::cli
