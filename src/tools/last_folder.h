// The folder a file choice opens at: the one the user last wrote to, kept in the settings.
#pragma once

#include <filesystem>

#include "ledger/settings.h"
#include "ledger/settings_keys.h"

namespace vorn::tools {

// The stored folder while it is still a folder, else `home`.
std::filesystem::path StartFolder(const ledger::Settings& settings, const ledger::TextKey& key,
                                  const std::filesystem::path& home);

// Keeps the folder of `written` under the key. A folder the settings cannot hold whole (not
// cp932, or longer than the key's buffer) is not kept: the next choice opens at home. False
// only when the settings file could not be written.
bool RememberFolderOf(ledger::Settings& settings, const ledger::TextKey& key,
                      const std::filesystem::path& written);

}  // namespace vorn::tools
