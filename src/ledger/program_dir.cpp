#include "ledger/program_dir.h"

#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

#include "ledger/file_io.h"
#include "ledger/settings_keys.h"
#include "text/byte_text.h"

namespace vorn::ledger {
namespace {

// The names of a folder by their lower-case form. Detail folders hold thousands of files and
// are asked for a name on every capture note and every registered line, and most of those
// names are new files the program then creates under the exact name it was given; so the
// folder is read again only when it has changed and its last reading is more than a few
// seconds old. A name found in a stale reading is checked on disk before it is used.
class FolderNames {
 public:
  std::optional<std::string> Find(const std::filesystem::path& dir, std::string_view name) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return std::nullopt;
    const std::lock_guard lock(mutex_);
    Folder& folder = folders_[dir.string()];
    const auto now = std::chrono::steady_clock::now();
    const bool changed = folder.mtime.tv_sec != st.st_mtim.tv_sec ||
                         folder.mtime.tv_nsec != st.st_mtim.tv_nsec;
    if (!folder.read || (changed && now - folder.read_at > kRereadAfter)) {
      Read(dir, folder);
      folder.mtime = st.st_mtim;
      folder.read_at = now;
    }
    const auto it = folder.by_lower.find(text::LowerAscii(name));
    std::error_code ec;
    if (it == folder.by_lower.end() || !std::filesystem::exists(dir / it->second, ec)) {
      return std::nullopt;
    }
    return it->second;
  }

  void Forget(const std::filesystem::path& dir) {
    const std::lock_guard lock(mutex_);
    folders_.erase(dir.string());
  }

 private:
  static constexpr std::chrono::seconds kRereadAfter{2};

  struct Folder {
    bool read = false;
    timespec mtime{};
    std::chrono::steady_clock::time_point read_at;
    std::unordered_map<std::string, std::string> by_lower;
  };

  static void Read(const std::filesystem::path& dir, Folder& folder) {
    folder.read = true;
    folder.by_lower.clear();
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* entry = ::readdir(d)) folder.by_lower.try_emplace(text::LowerAscii(entry->d_name), entry->d_name);
    ::closedir(d);
  }

  std::mutex mutex_;
  std::unordered_map<std::string, Folder> folders_;
};

FolderNames& Names() {
  static FolderNames names;
  return names;
}

std::filesystem::path UserDataDir() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (data_home && *data_home) {
    base = data_home;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share";
  }
  return base / "vornbook";
}

// A copy of the program kept in one folder with its ledger or its settings (as the program
// was used of old) goes on using that folder. A data file of another name is only ever used
// through the settings file, so the default name is the only one to look for.
bool HoldsProgramFiles(const std::filesystem::path& dir) {
  for (const std::string_view name :
       {keys::DataFileName.default_utf8, kSettingsFileName, kOldSettingsFileName}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(ResolveInDir(dir, name), ec)) return true;
  }
  return false;
}

}  // namespace

std::filesystem::path ProgramDir(const std::filesystem::path& executable,
                                 const std::optional<std::filesystem::path>& override_dir) {
  if (override_dir) return std::filesystem::absolute(*override_dir).lexically_normal();
  const auto exe_dir = executable.parent_path();
  if (HoldsProgramFiles(exe_dir)) return exe_dir;
  // The user's own folder, private as the base directory rules ask; a failure to make it
  // shows when the ledger is first written.
  const auto user_dir = UserDataDir();
  std::error_code ec;
  std::filesystem::create_directories(user_dir.parent_path(), ec);
  ::mkdir(user_dir.c_str(), 0700);
  return user_dir;
}

std::filesystem::path ResolveInDir(const std::filesystem::path& dir, std::string_view name) {
  std::error_code ec;
  const auto exact = dir / name;
  if (std::filesystem::exists(exact, ec)) return exact;
  if (const auto actual = Names().Find(dir, name)) return dir / *actual;
  return exact;
}

void RereadFolderNames(const std::filesystem::path& dir) { Names().Forget(dir); }

std::filesystem::path MigrateSettingsFile(const std::filesystem::path& program_dir) {
  std::error_code ec;
  const auto old_file = ResolveInDir(program_dir, kOldSettingsFileName);
  const auto settings_file = ResolveInDir(program_dir, kSettingsFileName);
  if (std::filesystem::is_regular_file(old_file, ec)) {
    // The old file goes only once its bytes are whole under the new name.
    const auto bytes = ReadWholeFile(old_file);
    if (bytes && ReplaceFileAtomically(settings_file, *bytes, FileRole::Store)) {
      std::filesystem::remove(old_file, ec);
    }
  }
  return settings_file;
}

}  // namespace vorn::ledger
