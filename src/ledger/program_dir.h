// Where the program keeps its files, and how names inside that folder are found.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vorn::ledger {

// `override_dir` (the --dir option) when given; else the executable's folder when it already
// holds a data file or a settings file (a portable copy); else the per-user data folder
// $XDG_DATA_HOME/vornbook, by default ~/.local/share/vornbook, created if needed. So a build
// folder never holds a new ledger that cleaning it would delete.
std::filesystem::path ProgramDir(const std::filesystem::path& executable,
                                 const std::optional<std::filesystem::path>& override_dir);

// The path of `name` inside `dir`, matched without regard to ASCII case, as the original
// file system did; `dir` / `name` when nothing matches.
std::filesystem::path ResolveInDir(const std::filesystem::path& dir, std::string_view name);

// The next ResolveInDir in `dir` reads the folder afresh: for a name the user has just
// chosen from a listing, which a recent reading may not hold yet.
void RereadFolderNames(const std::filesystem::path& dir);

// Moves an old "VORN.INI" to "VORN_E.INI" (copied, then deleted). Returns the settings path.
std::filesystem::path MigrateSettingsFile(const std::filesystem::path& program_dir);

}  // namespace vorn::ledger
