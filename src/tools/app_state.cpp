#include "tools/app_state.h"

#include "ledger/program_dir.h"
#include "text/cp932.h"

namespace vorn::tools {

// Migrates an old settings file, reads the options and names the data file. The ledger is
// not loaded here: start-up does that in its own order.
AppState::AppState(std::filesystem::path dir, text::Clock& clock_in)
    : program_dir(std::move(dir)),
      settings(ledger::MigrateSettingsFile(program_dir)),
      options(ledger::ReadOptions(settings)),
      ledger(program_dir, text::Cp932ToUtf8(settings.Read(ledger::keys::DataFileName))),
      clock(clock_in) {
  settings.UseLock(&ledger.Lock());
}

void AppState::WarnOfSettingsFailures(platform::Prompter& prompter) {
  settings.OnWriteFailure([&prompter](const std::string& message) { prompter.Warn(message); });
}

}  // namespace vorn::tools
