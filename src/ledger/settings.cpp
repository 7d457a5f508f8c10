/*
 * Reads and writes single values of a sectioned key=value file without keeping its contents in
 * memory. A read loads the whole file, splits it into lines and lets Find locate the key, so it
 * sees what another process has written since. Writes of one key become a batch of one, and
 * Settings::Write takes the locks, loads the file again, applies the entries one by one through
 * WithEntry and replaces the file.
 */
#include "ledger/settings.h"

#include <cerrno>
#include <charconv>
#include <optional>
#include <vector>

#include "ledger/file_io.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::ledger {
namespace {

constexpr std::string_view kNewline = "\r\n";

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view TrimLine(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The file split into lines, each without its line end.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  // The lines are views into `bytes`, so the caller must keep that buffer alive and unchanged
  // while it uses them.
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const size_t nl = bytes.find('\n');
    // Without a line feed the rest of the file is the last line. A line feed at the very end adds
    // no empty line: "a\nb\n" gives two lines.
    lines.push_back(bytes.substr(0, nl));
    if (nl == std::string_view::npos) break;
    bytes.remove_prefix(nl + 1);
  }
  for (auto& line : lines) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  }
  return lines;
}

// The name of a "[section]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimLine(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimLine(line.substr(1, close - 1));
}

// The key of a "key=value" line, or nothing for any other line.
std::optional<std::string_view> KeyName(std::string_view line) {
  const std::string_view trimmed = TrimLine(line);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  const size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return TrimLine(trimmed.substr(0, eq));
}

// Line indexes into the vector given to Find. When section_line is empty the other two members say
// nothing.
struct Location {
  std::optional<size_t> section_line;  // the first section of that name
  std::optional<size_t> key_line;      // the first key of that name inside it
  size_t section_end = 0;              // one past its last key line
};

Location Find(const std::vector<std::string_view>& lines, std::string_view section,
              std::string_view key) {
  Location loc;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i]);
    if (!name) continue;
    if (EqualsIgnoringAsciiCase(*name, section)) {
      loc.section_line = i;
      break;
    }
  }
  if (!loc.section_line) return loc;
  loc.section_end = *loc.section_line + 1;
  // The search ends at the next section header, so a second section of the same name further down
  // is not looked at.
  for (size_t i = *loc.section_line + 1; i < lines.size() && !SectionName(lines[i]); ++i) {
    const auto name = KeyName(lines[i]);
    if (!name) continue;
    // Only key lines move the end, so blank lines and comments at the foot of a section stay below
    // an added key. For "[A]", "x=1", "", "[B]" the end is 2 and a new key goes before the blank
    // line.
    loc.section_end = i + 1;
    if (!loc.key_line && EqualsIgnoringAsciiCase(*name, key)) loc.key_line = i;
  }
  return loc;
}

// Empty when the file cannot be read or the key is missing. A key with nothing after its "=" gives
// an empty string instead, so the caller's default is not used for it. Only the first "=" divides:
// "a=b=c" holds "b=c".
std::optional<std::string> ReadValue(const std::filesystem::path& path, std::string_view section,
                                     std::string_view key) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  const auto lines = SplitLines(*bytes);
  const Location loc = Find(lines, section, key);
  if (!loc.key_line) return std::nullopt;
  const std::string_view line = lines[*loc.key_line];
  return std::string(TrimLine(line.substr(line.find('=') + 1)));
}

// The file's bytes with `key=value` put in place of the key's first line in the section, or
// added at the end of the section, or in a new section at the end of the file.
std::string WithEntry(std::string_view old, std::string_view section, std::string_view key,
                      std::string_view value) {
  const auto lines = SplitLines(old);
  const Location loc = Find(lines, section, key);
  const std::string entry = std::string(key) + "=" + std::string(value);

  std::string out;
  out.reserve(old.size() + entry.size() + section.size() + 8);
  // Each line gets CR LF, so a file with bare line feeds is converted by its first write.
  auto add = [&](std::string_view line) {
    out += line;
    out += kNewline;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    if (loc.key_line && i == *loc.key_line) {
      add(entry);
      continue;
    }
    if (loc.section_line && !loc.key_line && i == loc.section_end) add(entry);
    add(lines[i]);
  }
  // A section that runs to the end of the file has its insertion point past the last index, which
  // the loop above never reaches.
  if (loc.section_line && !loc.key_line && loc.section_end >= lines.size()) add(entry);
  if (!loc.section_line) {
    if (!out.empty()) out += kNewline;
    add("[" + std::string(section) + "]");
    add(entry);
  }
  return out;
}

}  // namespace

std::string Settings::read_setting_text(std::string_view section, std::string_view key,
                                        std::string_view default_value, int buffer_length) const {
  const auto stored = ReadValue(path_, section, key);
  std::string value = stored ? *stored : std::string(default_value);
  // The length counts a terminating byte, as in a C buffer: 30 leaves room for 29 bytes.
  value = text::CutBytes(value, buffer_length - 1);
  if (const size_t nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
  return std::string(text::Trim(value));
}

int Settings::read_setting_int(std::string_view section, std::string_view key,
                               int default_value) const {
  const auto stored = ReadValue(path_, section, key);
  if (!stored) return default_value;
  std::string_view v = text::TrimLeft(*stored);
  // std::from_chars accepts a minus sign but no plus sign, so the plus is removed first.
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  // Text after the digits is ignored, so "12abc" gives 12. A number too large for int is an error
  // and gives the default.
  if (ec != std::errc() || end == v.data()) return default_value;
  return value;
}

SettingsBatch& SettingsBatch::Set(std::string_view section, std::string_view key,
                                  std::string value) {
  // The section and key are kept as views, so their text must outlive the batch; the value is
  // owned.
  entries_.push_back({section, key, std::move(value)});
  return *this;
}

bool Settings::write_setting(std::string_view section, std::string_view key,
                             std::string_view value) {
  return Write(SettingsBatch().Set(section, key, std::string(value)));
}

bool Settings::Write(const SettingsBatch& batch) {
  std::optional<FolderLock::Hold> hold;
  std::optional<FolderLock::Hold> own;
  if (lock_) {
    // The shared lock is taken first and the file's own only once that is held. Without a call to
    // UseLock neither is taken. Both holds last until the function returns, so the file is read
    // and replaced under the same hold.
    hold.emplace(*lock_, LockMode::Exclusive);
    if (*hold) own.emplace(own_lock_, LockMode::Exclusive);
  }
  std::string reason;
  if (hold && !*hold) {
    reason = lock_->RefusalMessage(*hold);
  } else if (own && !*own) {
    reason = own_lock_.RefusalMessage(*own);
  } else {
    // A file that is there but cannot be read is not replaced by one holding the batch alone.
    auto old = ReadWholeFile(path_);
    // ENOENT means there is no file yet: the batch is then applied to empty contents and the write
    // creates it.
    if (old || errno == ENOENT) {
      std::string bytes = std::move(old).value_or(std::string());
      // Each entry works on the result of the one before, so of two entries for the same key the
      // later one stays.
      for (const auto& entry : batch.entries()) bytes = WithEntry(bytes, entry.section, entry.key, entry.value);
      if (ReplaceFileAtomically(path_, bytes, FileRole::Store)) return true;
    }
    reason = ErrorText(errno);
  }
  if (report_failure_) report_failure_(SettingsWriteFailedMessage(path_, reason));
  return false;
}

bool Settings::write_setting(std::string_view section, std::string_view key, int value) {
  return write_setting(section, key, std::to_string(value));
}

std::string Settings::Read(const TextKey& key) const {
  // The default is converted before the cut, so the buffer length counts cp932 bytes for defaults
  // and stored values alike.
  return read_setting_text(key.section, key.key, text::Cp932(key.default_utf8), key.buffer);
}

bool Settings::Holds(const IntKey& key) const {
  // The value is not parsed. This tells a missing key from a stored default, which Read cannot.
  return ReadValue(path_, key.section, key.key).has_value();
}

int Settings::Read(const IntKey& key) const {
  return read_setting_int(key.section, key.key, key.default_value);
}

std::string SettingsWriteFailedMessage(const std::filesystem::path& path, std::string_view reason) {
  return "設定ファイル「" + path.filename().string() + "」に書き込めませんでした。\n" +
         std::string(reason) + "\n変更した設定は、次回の起動時には元に戻ります。";
}

}  // namespace vorn::ledger
