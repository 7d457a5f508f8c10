/*
 * Reports a misused command line on standard error and hands back kExitUsage, so that a caller can
 * return the result as its exit status.
 */
#include <iostream>

#include "cli/commands.h"
#include "cli/help_text.h"

namespace vorn::cli {

int UsageError(std::string_view problem) {
  std::cerr << kProgramName << ": " << problem << '\n' << UsageLines();
  return kExitUsage;
}

int UsageError(const CommandUsage& command, std::string_view problem) {
  std::cerr << kProgramName << ": " << command.name << ": " << problem << '\n'
            << "usage: " << Synopsis(command) << '\n';
  return kExitUsage;
}

}  // namespace vorn::cli
