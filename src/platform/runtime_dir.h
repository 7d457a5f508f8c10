// The per-user folder of the program's runtime files (locks, sockets): the session's
// XDG_RUNTIME_DIR, else a folder of our own in the temporary folder, else one in the home
// folder; each made 0700 where it is ours to make, and checked to be the user's own before
// anything is put in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorn::platform {

struct RuntimeDirResult {
  std::optional<std::filesystem::path> dir;
  std::string error;  // why there is none (UTF-8)
};

// The first safe one of: `xdg_runtime_dir` when set and not empty; `temp_dir`/vornbook-UID;
// `home_dir`/.cache/vornbook-run; the last two created 0700 if missing. A folder that is a
// symbolic link, belongs to another user or is open to others is passed over; the error
// names each one passed over when none is left.
RuntimeDirResult RuntimeDirFrom(const char* xdg_runtime_dir, const std::filesystem::path& temp_dir,
                                const std::filesystem::path& home_dir);

// The same from the environment (XDG_RUNTIME_DIR, TMPDIR else /tmp, HOME else the user's
// entry).
RuntimeDirResult RuntimeDir();

// A name for a runtime file of one program folder: `prefix` and a hash of the folder's
// canonical path, the same in every process.
std::string ProgramDirTag(const std::string& prefix, const std::filesystem::path& program_dir);

}  // namespace vorn::platform
