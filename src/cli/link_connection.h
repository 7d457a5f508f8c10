// The connection of vornbook-cli to the program running for its program folder.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/link_client.h"

namespace vorn::cli {

// Connected, or nothing after a one-line message on standard error.
std::optional<platform::link::Client> ConnectToProgram(const std::filesystem::path& program_dir);

}  // namespace vorn::cli
