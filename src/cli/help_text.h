// The plain-text forms of the usage table: the usage lines of a usage error and the --help
// text of the program and of one command.
#pragma once

#include <string>
#include <string_view>

#include "cli/usage.h"

namespace vorn::cli {

// "vornbook-cli [--dir DIR] capture [--mode merge|...] FILE"
std::string Synopsis(const CommandUsage& command);
// "usage: " and one synopsis line for each command, then the --help and --version line.
std::string UsageLines();
// The whole help: usage, summary, every command with its options, the global options and
// the exit statuses.
std::string HelpText();
// The help of one command: its synopsis, what it does and its options.
std::string CommandHelpText(const CommandUsage& command);

}  // namespace vorn::cli
