// libarchive, opened by the dynamic loader when an input is first read through it rather than
// linked: the programs start without it and the libraries it pulls in (libxml2, ICU), and a
// run over plain logs never loads it.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <string>

namespace vorn::capture {

// Every function of libarchive the archive read calls, listed once.
#define VORN_ARCHIVE_FUNCTIONS(X)                                                              \
  X(archive_read_new) X(archive_read_free) X(archive_read_open) X(archive_read_next_header)     \
  X(archive_read_data) X(archive_read_set_format_option) X(archive_read_support_filter_gzip)   \
  X(archive_read_support_filter_bzip2) X(archive_read_support_filter_xz)                       \
  X(archive_read_support_filter_lzma) X(archive_read_support_filter_compress)                  \
  X(archive_read_support_format_raw) X(archive_read_support_format_lha)                        \
  X(archive_read_support_format_zip) X(archive_read_support_format_tar)                        \
  X(archive_read_support_format_cpio) X(archive_read_support_format_7zip)                      \
  X(archive_read_support_format_cab) X(archive_read_support_format_rar)                        \
  X(archive_read_support_format_rar5) X(archive_filter_code) X(archive_error_string)           \
  X(archive_set_error) X(archive_entry_pathname_utf8) X(archive_entry_pathname)                \
  X(archive_entry_filetype) X(archive_entry_size_is_set) X(archive_entry_size)                 \
  X(archive_entry_is_encrypted)

// The functions by their own names, typed by libarchive's header.
struct ArchiveFunctions {
#define VORN_ARCHIVE_MEMBER(name) decltype(&::name) name = nullptr;
  VORN_ARCHIVE_FUNCTIONS(VORN_ARCHIVE_MEMBER)
#undef VORN_ARCHIVE_MEMBER
};

// The name the dynamic loader knows the library by (the ABI the header describes).
inline constexpr char kArchiveSoname[] = "libarchive.so.13";

class ArchiveLibrary {
 public:
  // Opens `soname` through the dynamic loader's own search (a name, never a path of ours) and
  // looks up every function; the library stays loaded.
  explicit ArchiveLibrary(const char* soname);
  ArchiveLibrary(const ArchiveLibrary&) = delete;
  ArchiveLibrary& operator=(const ArchiveLibrary&) = delete;

  // The functions, or null when the library could not be opened (error() says why).
  const ArchiveFunctions* functions() const { return error_.empty() ? &functions_ : nullptr; }
  // Why the library could not be opened, naming it; empty once it is.
  const std::string& error() const { return error_; }

 private:
  ArchiveFunctions functions_;
  std::string error_;
};

// libarchive as the reads use it: opened by the first read that needs it, on whichever thread,
// once for the process.
const ArchiveLibrary& SharedArchiveLibrary();

// Where a read asks for the library, and only when an input needs it.
using ArchiveLibraryGetter = const ArchiveLibrary& (*)();

}  // namespace vorn::capture
