#include <iostream>

#include "cli/commands.h"

namespace vorn::cli {

int RunRegister(const CommandLine&) {
  std::cerr << "vornbook-cli: register is not available yet\n";
  return kExitFailed;
}

}  // namespace vorn::cli
