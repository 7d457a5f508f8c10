#include <iostream>

#include "cli/commands.h"
#include "cli/help_text.h"

namespace vorn::cli {

int UsageError(const std::string& problem) {
  if (!problem.empty()) std::cerr << "vornbook-cli: " << problem << '\n';
  std::cerr << UsageLines();
  return kExitUsage;
}

}  // namespace vorn::cli
