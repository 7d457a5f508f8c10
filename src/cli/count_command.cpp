#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "cli/terminal_output.h"
#include "ledger/ledger.h"
#include "tools/app_state.h"

namespace vorn::cli {

// Loads the ledger as the program does at start and prints the count report.
int RunCount(const Invocation& cmd) {
  text::SystemClock clock;
  tools::AppState app(cmd.program_dir, clock);
  CliPrompter prompter;
  if (app.ledger.Open(prompter, platform::NoUiHooks()) != ledger::LoadResult::Loaded) {
    return kExitFailed;
  }
  WriteText(stdout,
            ledger::messages::CountReport(app.ledger.DataFileName(), app.ledger.RecordCount()) + '\n');
  return kExitOk;
}

}  // namespace vorn::cli
