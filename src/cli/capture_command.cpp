#include <iostream>

#include "cli/commands.h"

namespace vorn::cli {

int RunCapture(const CommandLine&) {
  std::cerr << "vornbook-cli: capture is not available yet\n";
  return kExitFailed;
}

}  // namespace vorn::cli
