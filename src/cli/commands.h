// The commands of vornbook-cli, run from the table of usage.cpp once the parser has checked
// their arguments. Each returns the exit status: 0 done, 1 refused or failed (the reason on
// standard error), 2 a usage error.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cli/usage.h"

namespace vorn::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// The bytes of text written to standard output.
enum class OutputEncoding { kCp932, kUtf8 };

// A command line as the parser understood it.
struct Invocation {
  const CommandUsage* command = nullptr;
  std::filesystem::path program_dir;
  std::vector<std::string> args;  // as given after the command's name
  // The options given, global ones included, by name ("--mode"); a flag's value is empty.
  // An option given twice keeps its last value.
  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::string> operands;

  bool Has(std::string_view option) const { return values.contains(option); }
  // The value given, or null.
  const std::string* Value(std::string_view option) const;
  // The value the table gives the chosen word, or `fallback` when the option is not given.
  int ChoiceValue(std::string_view option, int fallback) const;
};

int RunCount(const Invocation& cmd);
int RunCapture(const Invocation& cmd);
int RunRegister(const Invocation& cmd);
int RunExport(const Invocation& cmd);
int RunPrint(const Invocation& cmd);
int RunFeed(const Invocation& cmd);
int RunLinkGet(const Invocation& cmd);
int RunSession(const Invocation& cmd);
int RunHelp(const Invocation& cmd);

// The usage error of a command line that names no command: the reason and every usage line
// on standard error; returns kExitUsage.
int UsageError(std::string_view problem);
// The usage error of one command: the reason and its usage line; returns kExitUsage.
int UsageError(const CommandUsage& command, std::string_view problem);

}  // namespace vorn::cli
