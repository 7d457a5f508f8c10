// The bash completion of vornbook-cli, written from the usage table.
#pragma once

#include <string>

namespace vorn::cli::docs {

// A script that defines the completion function and registers it for vornbook-cli: command
// names (word by word for names of several words), the options of the command being typed,
// the values of an option, folders after --dir and files where a file is expected.
std::string RenderBashCompletion();

}  // namespace vorn::cli::docs
