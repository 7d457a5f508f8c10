// The settings file "VORN_E.INI": the profile format of sections in brackets and
// key=value lines, in cp932. Sections and keys match without regard to ASCII case; lines the
// program does not know are kept as they are.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/folder_lock.h"
#include "ledger/settings_keys.h"

namespace vorn::ledger {

// Keys written together: one atomic rewrite of the file for all of them, in their order.
class SettingsBatch {
 public:
  struct Entry {
    std::string_view section;
    std::string_view key;
    std::string value;  // cp932
  };

  SettingsBatch& Set(std::string_view section, std::string_view key, std::string value);
  SettingsBatch& Set(const TextKey& key, std::string value) {
    return Set(key.section, key.key, std::move(value));
  }
  SettingsBatch& Set(const IntKey& key, int value) {
    return Set(key.section, key.key, std::to_string(value));
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

class Settings {
 public:
  explicit Settings(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }

  // Every write then happens under the exclusive hold of this lock (the ledger's), and of the
  // settings file's own ("VORN_E.INI.lock"): processes using other data files of the same
  // folder share the file too, and none may lose another's keys.
  void UseLock(FolderLock* lock) { lock_ = lock; }

  // Told of every write that fails, once per write, with the system's message (UTF-8). The
  // windows warn the user through it; the values in memory change all the same.
  void OnWriteFailure(std::function<void(const std::string& message)> report) {
    report_failure_ = std::move(report);
  }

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
  // Every key of the batch in one rewrite. False when the file could not be written.
  bool Write(const SettingsBatch& batch);

  // The file holds the key (with any value).
  bool Holds(const IntKey& key) const;

  // The key table's own entries.
  std::string Read(const TextKey& key) const;
  int Read(const IntKey& key) const;
  bool Write(const TextKey& key, std::string_view value) { return write_setting(key.section, key.key, value); }
  bool Write(const IntKey& key, int value) { return write_setting(key.section, key.key, value); }

 private:
  std::filesystem::path path_;
  std::function<void(const std::string&)> report_failure_;
  FolderLock* lock_ = nullptr;
  FolderLock own_lock_{path_};
};

// The warning a failed settings write gives (UTF-8).
std::string SettingsWriteFailedMessage(const std::filesystem::path& path, std::string_view reason);

}  // namespace vorn::ledger
