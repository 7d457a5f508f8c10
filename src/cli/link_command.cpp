// vornbook-cli link get TOPIC ITEM: prints the value of an item of the running program.
#include <cstdio>
#include <iostream>

#include "cli/commands.h"
#include "cli/link_connection.h"
#include "cli/terminal_output.h"

namespace vorn::cli {

int RunLink(const CommandLine& cmd) {
  if (cmd.args.size() != 3 || cmd.args[0] != "get") return UsageError("link takes: get TOPIC ITEM");
  const std::string& topic = cmd.args[1];
  const std::string& item = cmd.args[2];
  std::optional<platform::link::Client> client = ConnectToProgram(cmd.program_dir);
  if (!client) return kExitFailed;
  std::string error;
  const auto reply = client->Send({platform::link::Operation::Request, topic, item, {}}, error);
  if (!reply || !reply->ok) {
    std::cerr << "vornbook-cli: " << topic << '!' << item << ": " << (reply ? reply->data : error)
              << '\n';
    return kExitFailed;
  }
  WriteText(stdout, reply->data + '\n');
  return kExitOk;
}

}  // namespace vorn::cli
