// vornbook-cli help [COMMAND]: the help of the program or of one command on standard output.
#include <cstdio>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/help_text.h"

namespace vorn::cli {

int RunHelp(const Invocation& cmd) {
  if (cmd.operands.empty()) return std::fputs(HelpText().c_str(), stdout) < 0 ? kExitFailed : kExitOk;
  std::string name;
  for (const std::string& word : cmd.operands) name += (name.empty() ? "" : " ") + word;
  const CommandUsage* command = FindCommand(name);
  // A command of two words is named by its first word too ("help link").
  for (const CommandUsage& usage : Commands()) {
    if (!command && usage.name.starts_with(name + ' ')) command = &usage;
  }
  if (!command) return UsageError(*cmd.command, "unknown command '" + name + "'");
  return std::fputs(CommandHelpText(*command).c_str(), stdout) < 0 ? kExitFailed : kExitOk;
}

}  // namespace vorn::cli
