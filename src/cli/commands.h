// The subcommands of vornbook-cli. Each returns the exit status: 0 done, 1 refused or
// failed (one line on standard error), 2 a usage error.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorn::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct CommandLine {
  std::filesystem::path program_dir;
  std::vector<std::string> args;  // after the command name
};

int RunCount(const CommandLine& cmd);
int RunCapture(const CommandLine& cmd);
int RunRegister(const CommandLine& cmd);
int RunExport(const CommandLine& cmd);
int RunPrint(const CommandLine& cmd);
int RunFeed(const CommandLine& cmd);
int RunLink(const CommandLine& cmd);
int RunSession(const CommandLine& cmd);

// Prints the usage text to standard error and returns kExitUsage.
int UsageError(const std::string& problem);

}  // namespace vorn::cli
