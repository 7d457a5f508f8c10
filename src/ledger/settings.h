// The settings file "VORN_E.INI": the profile format of sections in brackets and
// key=value lines, in cp932. Sections and keys match without regard to ASCII case; lines the
// program does not know are kept as they are.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "ledger/settings_keys.h"

namespace vorn::ledger {

class Settings {
 public:
  explicit Settings(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }

  // The stored text (cp932) or the default, cut to `buffer_length` - 1 bytes (never half a
  // double-byte character), cut at the first NUL and trimmed of blanks.
  std::string read_setting_text(std::string_view section, std::string_view key,
                                std::string_view default_value, int buffer_length) const;
  // The stored integer: leading blanks, an optional sign and the digits that follow; the
  // default when the key is missing or holds no number.
  int read_setting_int(std::string_view section, std::string_view key, int default_value) const;
  // Writes the text (cp932) under the key, creating the file, the section or the key as
  // needed. The file is replaced atomically. False when it could not be written.
  bool write_setting(std::string_view section, std::string_view key, std::string_view value);
  bool write_setting(std::string_view section, std::string_view key, int value);

  // The key table's own entries.
  std::string Read(const TextKey& key) const;
  int Read(const IntKey& key) const;
  bool Write(const TextKey& key, std::string_view value) { return write_setting(key.section, key.key, value); }
  bool Write(const IntKey& key, int value) { return write_setting(key.section, key.key, value); }

 private:
  std::filesystem::path path_;
};

}  // namespace vorn::ledger
