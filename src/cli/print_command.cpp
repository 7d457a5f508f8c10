// vornbook-cli print: the PDF is drawn by vornbook-print, which links Qt Gui, so that no other
// command loads Qt's libraries. It runs in this process's place and is handed the program
// folder found here: a portable copy's folder is the one beside vornbook-cli, not the helper's.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/lock_wait.h"
#include "cli/view_options.h"

namespace vorn::cli {
namespace {

constexpr const char* kHelperName = "vornbook-print";

// Where the helper may stand: beside vornbook-cli in the build tree, <prefix>/libexec/vornbook
// when installed. Both follow from this program's own file only, never from PATH or the
// environment, so nothing from outside chooses what runs.
std::vector<std::filesystem::path> HelperFolders(const std::filesystem::path& self) {
  const auto dir = self.parent_path();
  return {dir, (dir.parent_path() / "libexec" / "vornbook").lexically_normal()};
}

}  // namespace

int RunPrint(const Invocation& cmd) {
  // What the helper would refuse is refused here, before it starts.
  if (const std::string problem = CheckPrintOptions(cmd); !problem.empty()) {
    return UsageError(*cmd.command, problem);
  }
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::cerr << "vornbook-cli: print cannot find " << kHelperName << ": /proc/self/exe: "
              << ec.message() << '\n';
    return kExitFailed;
  }
  const auto folders = HelperFolders(self);
  std::vector<std::string> args = {kHelperName, "--dir", cmd.program_dir.string()};
  if (NoWait()) args.insert(args.begin() + 1, "--no-wait");
  args.insert(args.end(), cmd.args.begin(), cmd.args.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  for (const auto& folder : folders) {
    const auto helper = folder / kHelperName;
    ::execv(helper.c_str(), argv.data());
    if (errno != ENOENT && errno != ENOTDIR) {
      std::cerr << "vornbook-cli: print cannot run " << helper.string() << ": "
                << std::strerror(errno) << '\n';
      return kExitFailed;
    }
  }
  std::cerr << "vornbook-cli: print cannot run: " << kHelperName << " is in neither "
            << folders[0].string() << " nor " << folders[1].string() << '\n';
  return kExitFailed;
}

}  // namespace vorn::cli
