// Archives of generated logs for the tests of runs over many inputs: LZH made by `lha a`,
// ZIP, tar and gzip written with libarchive, each into a temporary folder.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace vorn::testing {

struct Member {
  std::string name;  // as stored: raw bytes
  std::string data;
};

enum class Packing { Zip, EncryptedZip, TarGz, Gzip };

// Writes `members` in that order (Gzip: the one member's data alone).
inline void WriteArchive(const std::filesystem::path& path, Packing packing,
                         const std::vector<Member>& members) {
  archive* a = archive_write_new();
  switch (packing) {
    case Packing::Zip:
    case Packing::EncryptedZip:
      archive_write_set_format_zip(a);
      if (packing == Packing::EncryptedZip) {
        archive_write_set_options(a, "zip:encryption=zipcrypt");
        archive_write_set_passphrase(a, "secret");
      }
      break;
    case Packing::TarGz:
      archive_write_set_format_pax_restricted(a);
      archive_write_add_filter_gzip(a);
      break;
    case Packing::Gzip:
      archive_write_set_format_raw(a);
      archive_write_add_filter_gzip(a);
      break;
  }
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK) << archive_error_string(a);
  for (const Member& m : members) {
    archive_entry* e = archive_entry_new();
    archive_entry_copy_pathname(e, m.name.c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, static_cast<la_int64_t>(m.data.size()));
    ASSERT_EQ(archive_write_header(a, e), ARCHIVE_OK) << archive_error_string(a);
    ASSERT_EQ(archive_write_data(a, m.data.data(), m.data.size()), static_cast<la_ssize_t>(m.data.size()));
    archive_entry_free(e);
  }
  ASSERT_EQ(archive_write_close(a), ARCHIVE_OK);
  archive_write_free(a);
}

// `lha a archive files...` in `folder`, names stored in cp932 (the files' names are UTF-8).
inline void Lha(const std::filesystem::path& folder, const std::filesystem::path& archive,
                const std::vector<std::string>& files) {
  std::string command = "cd '" + folder.string() + "' && JAVA_TOOL_OPTIONS=-Dlha.encoding=MS932 "
                        "LANG=C.UTF-8 lha a '" + archive.string() + "'";
  for (const std::string& f : files) command += " '" + f + "'";
  const auto log = archive.string() + ".out";
  command += " >'" + log + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadBytes(log);
  std::filesystem::remove(log);
}

}  // namespace vorn::testing
