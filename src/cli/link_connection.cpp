#include "cli/link_connection.h"

#include <iostream>

namespace vorn::cli {

std::optional<platform::link::Client> ConnectToProgram(const std::filesystem::path& program_dir) {
  std::string error;
  const std::optional<std::filesystem::path> socket = platform::link::SocketPath(program_dir, error);
  platform::link::Client client;
  if (!socket || !client.Connect(*socket, error)) {
    std::cerr << "vornbook-cli: no Vornbook is running for " << program_dir.string() << '\n';
    return std::nullopt;
  }
  return client;
}

}  // namespace vorn::cli
