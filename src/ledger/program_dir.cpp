#include "ledger/program_dir.h"

#include <unistd.h>

#include <cstdlib>

#include "ledger/settings_keys.h"

namespace vorn::ledger {
namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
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

}  // namespace

std::filesystem::path ProgramDir(const std::filesystem::path& executable,
                                 const std::optional<std::filesystem::path>& override_dir) {
  if (override_dir) return std::filesystem::absolute(*override_dir).lexically_normal();
  const auto exe_dir = executable.parent_path();
  if (::access(exe_dir.c_str(), W_OK) == 0) return exe_dir;
  const auto user_dir = UserDataDir();
  std::error_code ec;
  std::filesystem::create_directories(user_dir, ec);
  return user_dir;
}

std::filesystem::path ResolveInDir(const std::filesystem::path& dir, std::string_view name) {
  std::error_code ec;
  const auto exact = dir / name;
  if (std::filesystem::exists(exact, ec)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (EqualsIgnoringAsciiCase(entry.path().filename().string(), name)) return entry.path();
  }
  return exact;
}

std::filesystem::path MigrateSettingsFile(const std::filesystem::path& program_dir) {
  std::error_code ec;
  const auto old_file = ResolveInDir(program_dir, kOldSettingsFileName);
  const auto settings_file = ResolveInDir(program_dir, kSettingsFileName);
  if (std::filesystem::is_regular_file(old_file, ec)) {
    if (std::filesystem::copy_file(old_file, settings_file,
                                   std::filesystem::copy_options::overwrite_existing, ec)) {
      std::filesystem::remove(old_file, ec);
    }
  }
  return settings_file;
}

}  // namespace vorn::ledger
