// The per-user folder of the program's runtime files (locks, sockets): the session's
// XDG_RUNTIME_DIR, else a folder of our own in the temporary folder, made 0700 and checked
// to be the user's own before anything is put in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorn::platform {

struct RuntimeDirResult {
  std::optional<std::filesystem::path> dir;
  std::string error;  // why there is none (UTF-8)
};

// `xdg_runtime_dir` when set and not empty; else `temp_dir`/vornbook-UID, created 0700 if
// missing. A folder of our own that is a symbolic link, belongs to another user or is open
// to others is refused.
RuntimeDirResult RuntimeDirFrom(const char* xdg_runtime_dir, const std::filesystem::path& temp_dir);

// The same from the environment (XDG_RUNTIME_DIR, TMPDIR, else /tmp).
RuntimeDirResult RuntimeDir();

// A name for a runtime file of one program folder: `prefix` and a hash of the folder's
// canonical path, the same in every process.
std::string ProgramDirTag(const std::string& prefix, const std::filesystem::path& program_dir);

}  // namespace vorn::platform
