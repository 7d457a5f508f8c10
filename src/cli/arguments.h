// The parser of vornbook-cli's command line, driven by the usage table, as getopt_long reads
// one: long options as `--opt value` or `--opt=value` (or by a beginning of their name that
// no other option shares), `-h`, `--` ending the options, `-` as an operand, and the operands
// each command names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace vorn::cli {

// What the command line asks for once the parser is through.
struct Parsed {
  enum class Outcome { kRun, kHelp, kVersion, kUsageError } outcome = Outcome::kRun;
  Invocation invocation;  // its command is null for a usage error before the command's name
  std::string problem;    // for a usage error
};

// Parses the whole command line after the program's name.
Parsed ParseCommandLine(const std::vector<std::string>& args);

// Parses the arguments that follow the name of `command` into `out` (which may hold global
// options already).
Parsed ParseCommandArguments(const CommandUsage& command, const std::vector<std::string>& args,
                             Invocation out = {});

// The command of that name ("export", "link get"), or null.
const CommandUsage* FindCommand(std::string_view name);

}  // namespace vorn::cli
