#include "platform/runtime_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vorn::platform {
namespace {

RuntimeDirResult Refused(const std::filesystem::path& dir, const std::string& why) {
  return {std::nullopt, dir.string() + ": " + why};
}

}  // namespace

RuntimeDirResult RuntimeDirFrom(const char* xdg_runtime_dir, const std::filesystem::path& temp_dir) {
  if (xdg_runtime_dir && *xdg_runtime_dir) return {std::filesystem::path(xdg_runtime_dir), {}};
  const std::filesystem::path dir = temp_dir / ("vornbook-" + std::to_string(getuid()));
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    return Refused(dir, std::strerror(errno));
  }
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) return Refused(dir, std::strerror(errno));
  if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) return Refused(dir, "not a folder of its own");
  if (st.st_uid != getuid()) return Refused(dir, "owned by another user");
  if ((st.st_mode & 077) != 0) return Refused(dir, "open to other users");
  return {dir, {}};
}

RuntimeDirResult RuntimeDir() {
  const char* tmp = std::getenv("TMPDIR");
  return RuntimeDirFrom(std::getenv("XDG_RUNTIME_DIR"),
                        tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::path("/tmp"));
}

std::string ProgramDirTag(const std::string& prefix, const std::filesystem::path& program_dir) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::weakly_canonical(program_dir, ec);
  if (ec) dir = program_dir;
  // FNV-1a: small, and the same in the program and in vornbook-cli.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : dir.string()) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string tag = prefix;
  for (int shift = 60; shift >= 0; shift -= 4) tag.push_back(kHex[(hash >> shift) & 0xF]);
  return tag;
}

}  // namespace vorn::platform
