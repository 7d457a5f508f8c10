// vornbook-cli link get TOPIC ITEM: prints the value of an item of the running program.
#include <cstdio>
#include <iostream>

#include "cli/commands.h"
#include "cli/link_connection.h"
#include "cli/terminal_output.h"

namespace vorn::cli {

int RunLinkGet(const Invocation& cmd) {
  const std::string& topic = cmd.operands[0];
  const std::string& item = cmd.operands[1];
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
