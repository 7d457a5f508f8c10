/*
 * Turns a stored cp932 setting into the folder a file choice starts in, and the folder of a
 * written file back into such a setting, writing only when it has changed.
 */
#include "tools/last_folder.h"

#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::tools {

std::filesystem::path StartFolder(const ledger::Settings& settings, const ledger::TextKey& key,
                                  const std::filesystem::path& home) {
  const std::filesystem::path stored = text::Cp932ToUtf8(settings.Read(key));
  std::error_code ec;
  // An empty or relative value fails is_absolute. With the error_code, a folder that cannot be
  // examined counts as missing and leads to home instead of throwing.
  if (stored.is_absolute() && std::filesystem::is_directory(stored, ec)) return stored;
  return home;
}

bool RememberFolderOf(ledger::Settings& settings, const ledger::TextKey& key,
                      const std::filesystem::path& written) {
  const std::filesystem::path folder = written.parent_path();
  const std::optional<std::string> cp932 = text::Utf8ToCp932(folder.string());
  // Reading trims blanks and cuts at the buffer: such a folder would come back as another.
  if (!cp932 || cp932->empty() || cp932->size() >= static_cast<size_t>(key.buffer) ||
      text::Trim(*cp932).size() != cp932->size()) {
    return true;
  }
  if (settings.Read(key) == *cp932) return true;
  return settings.Write(key, *cp932);
}

}  // namespace vorn::tools
