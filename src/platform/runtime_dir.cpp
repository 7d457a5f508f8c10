/*
 * Picks a private folder for locks and sockets and derives file names for one program folder.
 * RuntimeDir() reads the environment and hands it to RuntimeDirFrom(), which tries the candidates
 * in order and collects a reason for each refusal. Those reasons reach the caller only when every
 * candidate fails.
 */
#include "platform/runtime_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vorn::platform {
namespace {

// Why `dir` is no safe place for the user's runtime files; "" when it is one.
std::string Unsafe(const std::filesystem::path& dir) {
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and report on its target.
  if (lstat(dir.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) return "not a folder of its own";
  if (st.st_uid != getuid()) return "owned by another user";
  // No group or other bit may be set: 0700 passes, while 0750 leaves 050 and is refused.
  if ((st.st_mode & 077) != 0) return "open to other users";
  return {};
}

// `dir`, created 0700 when missing, when it is safe; else why not.
std::string MadeSafe(const std::filesystem::path& dir) {
  // A folder that already exists is no error here, but it has to pass the same checks as a new
  // one.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  return Unsafe(dir);
}

// An empty HOME counts as unset; an empty result makes RuntimeDirFrom() skip the home folder.
std::filesystem::path HomeDir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? std::filesystem::path(user->pw_dir) : std::filesystem::path();
}

}  // namespace

RuntimeDirResult RuntimeDirFrom(const char* xdg_runtime_dir, const std::filesystem::path& temp_dir,
                                const std::filesystem::path& home_dir) {
  std::string errors;
  const auto refused = [&errors](const std::filesystem::path& dir, const std::string& why) {
    errors += (errors.empty() ? "" : "; ") + dir.string() + ": " + why;
  };
  if (xdg_runtime_dir && *xdg_runtime_dir) {
    const std::filesystem::path dir(xdg_runtime_dir);
    const std::string why = Unsafe(dir);
    if (why.empty()) return {dir, {}};
    refused(dir, why);
  }
  const std::filesystem::path shared = temp_dir / ("vornbook-" + std::to_string(getuid()));
  const std::string why = MadeSafe(shared);
  if (why.empty()) return {shared, {}};
  refused(shared, why);
  // Anyone may take a name in the temporary folder first; nobody else writes in the home.
  if (!home_dir.empty()) {
    const std::filesystem::path cache = home_dir / ".cache";
    // mkdir makes one level at a time, so the parent has to be there before the folder below it.
    if (mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST) {
      refused(cache, std::strerror(errno));
    } else {
      const std::filesystem::path own = cache / "vornbook-run";
      const std::string own_why = MadeSafe(own);
      if (own_why.empty()) return {own, {}};
      refused(own, own_why);
    }
  }
  return {std::nullopt, errors};
}

RuntimeDirResult RuntimeDir() {
  const char* tmp = std::getenv("TMPDIR");
  return RuntimeDirFrom(std::getenv("XDG_RUNTIME_DIR"),
                        tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::path("/tmp"),
                        HomeDir());
}

std::string ProgramDirTag(const std::string& prefix, const std::filesystem::path& program_dir) {
  std::error_code ec;
  // Different spellings of one folder, such as through a link or "..", must give the same tag, or
  // two runs would not meet at one lock.
  std::filesystem::path dir = std::filesystem::weakly_canonical(program_dir, ec);
  if (ec) dir = program_dir;
  // FNV-1a: small, and the same in the program and in vornbook-cli.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : dir.string()) {
    // Without the cast, a byte above 0x7F could be sign-extended and change the upper bits of the
    // hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string tag = prefix;
  // Sixteen digits from the highest four bits down, with leading zeros kept, so the tag has a
  // fixed length after the prefix.
  for (int shift = 60; shift >= 0; shift -= 4) tag.push_back(kHex[(hash >> shift) & 0xF]);
  return tag;
}

}  // namespace vorn::platform
