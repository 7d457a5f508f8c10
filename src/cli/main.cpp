// vornbook-cli: the ledger and the capture engine without a window.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/help_text.h"
#include "cli/lock_wait.h"
#include "cli/terminal_output.h"
#include "ledger/file_io.h"
#include "ledger/program_dir.h"

namespace {

using namespace vorn::cli;

// The link names the running file however the program was started; argv0, made absolute against
// the current folder, stands in only when the link cannot be read.
std::filesystem::path ExecutablePath(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::absolute(argv0) : self;
}

int Run(const Parsed& parsed, const char* argv0) {
  const Invocation& invocation = parsed.invocation;
  switch (parsed.outcome) {
    case Parsed::Outcome::kHelp:
      WriteText(stdout, invocation.command ? CommandHelpText(*invocation.command) : HelpText());
      return kExitOk;
    case Parsed::Outcome::kVersion:
      WriteText(stdout, VersionText() + '\n');
      return kExitOk;
    case Parsed::Outcome::kUsageError:
      return invocation.command ? UsageError(*invocation.command, parsed.problem)
                                : UsageError(parsed.problem);
    case Parsed::Outcome::kRun:
      break;
  }
  // Copied because the parsed command line is const and the program folder is filled in below.
  Invocation run = invocation;
  if (run.command->uses_folder) {
    const std::string* dir = run.Value("--dir");
    if (dir && !std::filesystem::is_directory(*dir)) {
      std::cerr << "vornbook-cli: " << *dir << ": no such folder\n";
      return kExitFailed;
    }
    run.program_dir = vorn::ledger::ProgramDir(
        ExecutablePath(argv0), dir ? std::optional<std::filesystem::path>(*dir) : std::nullopt);
  }
  // Set before the command runs, so its ledger locking already follows --no-wait; RunPrint reads
  // the choice back through NoWait() to pass it to the helper.
  UseLockWait(run.Has("--no-wait"));
  return run.command->run(run);
}

}  // namespace

int main(int argc, char** argv) {
  GuardStandardDescriptors();
  vorn::ledger::IgnoreFileSizeLimitSignal();
  const Parsed parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // Run returns its code instead of exiting, so help, usage errors and commands all pass through
  // CloseStandardOutput, which gives the final exit code.
  return CloseStandardOutput(Run(parsed, argv[0]));
}
