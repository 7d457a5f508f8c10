/*
 * Finds the socket that belongs to a program folder and connects to it, turning a failure into one
 * line on standard error.
 */
#include "cli/link_connection.h"

#include <iostream>

namespace vorn::cli {

std::optional<platform::link::Client> ConnectToProgram(const std::filesystem::path& program_dir) {
  std::string error;
  const std::optional<std::filesystem::path> socket = platform::link::SocketPath(program_dir, error);
  platform::link::Client client;
  if (socket && client.Connect(*socket, error)) return client;
  // The detailed error is shown only for NotTheUsers; other failures, a missing socket path among
  // them, count as no running program.
  if (socket && client.failure() == platform::link::Client::Failure::NotTheUsers) {
    std::cerr << "vornbook-cli: " << error << '\n';
  } else {
    std::cerr << "vornbook-cli: no Vornbook is running for " << program_dir.string() << '\n';
  }
  return std::nullopt;
}

}  // namespace vorn::cli
