// vornbook-cli: the ledger and the capture engine without a window.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/help_text.h"
#include "ledger/file_io.h"
#include "ledger/program_dir.h"

namespace {

std::filesystem::path ExecutablePath(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::absolute(argv0) : self;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vorn::cli;
  vorn::ledger::IgnoreFileSizeLimitSignal();
  std::optional<std::filesystem::path> dir;
  int i = 1;
  if (i < argc && std::string(argv[i]) == "--dir") {
    if (i + 1 >= argc) return UsageError("--dir needs a folder");
    dir = argv[i + 1];
    i += 2;
  }
  if (i >= argc) return UsageError("no command");
  const std::string name = argv[i++];
  if (name == "--help" || name == "--version") {
    std::cout << (name == "--help" ? HelpText() : VersionText() + '\n');
    return kExitOk;
  }
  static const std::map<std::string, int (*)(const CommandLine&)> kCommands = {
      {"count", RunCount},     {"capture", RunCapture}, {"register", RunRegister},
      {"export", RunExport},   {"print", RunPrint},     {"feed", RunFeed},
      {"link", RunLink},       {"session", RunSession}};
  const auto command = kCommands.find(name);
  if (command == kCommands.end()) return UsageError("unknown command " + name);

  CommandLine cmd;
  cmd.args.assign(argv + i, argv + argc);
  // After "--" the arguments are a program's own (session).
  const auto own_end = std::ranges::find(cmd.args, "--");
  if (std::find(cmd.args.begin(), own_end, "--help") != own_end) {
    const CommandUsage* usage = FindCommand(name);
    // A command of two words ("link get") is named by its first argument too.
    if (!usage && !cmd.args.empty()) usage = FindCommand(name + " " + cmd.args[0]);
    std::cout << (usage ? CommandHelpText(*usage) : HelpText());
    return kExitOk;
  }
  if (dir && !std::filesystem::is_directory(*dir)) {
    std::cerr << "vornbook-cli: " << dir->string() << ": no such folder\n";
    return kExitFailed;
  }
  cmd.program_dir = vorn::ledger::ProgramDir(ExecutablePath(argv[0]), dir);
  return command->second(cmd);
}
