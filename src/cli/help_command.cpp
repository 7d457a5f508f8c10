// vornbook-cli help [COMMAND]: the help of the program or of one command on standard output.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/terminal_output.h"

namespace vorn::cli {

int RunHelp(const Invocation& cmd) {
  // A failed write is reported as the program ends.
  if (cmd.operands.empty()) {
    WriteText(stdout, HelpText());
    return kExitOk;
  }
  std::string name;
  for (const std::string& word : cmd.operands) name += (name.empty() ? "" : " ") + word;
  const CommandUsage* command = FindCommand(name);
  // A command of two words is named by its first word too ("help link").
  for (const CommandUsage& usage : Commands()) {
    if (!command && usage.name.starts_with(name + ' ')) command = &usage;
  }
  if (!command) return UsageError(*cmd.command, "unknown command '" + name + "'");
  WriteText(stdout, CommandHelpText(*command));
  return kExitOk;
}

}  // namespace vorn::cli
