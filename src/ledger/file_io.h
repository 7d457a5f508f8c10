// File writes that never leave a torn file behind.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::ledger {

// Writes the bytes to a temporary file in the same folder, flushes it to disk and renames
// it over `path`: afterwards the file holds either its old bytes or the new ones. The
// temporary file is removed when anything fails.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The name ReplaceFileAtomically's temporary file for `name` takes: "." + name + ".XXXXXX".
// The file `name` a temporary file was made for, or nothing when `temp_name` is not of that
// pattern.
std::optional<std::string> TempFileTarget(std::string_view temp_name);

// The same through a working file of a given name (replaced, never extended, when one is
// left from an interrupted run).
bool ReplaceFileVia(const std::filesystem::path& path, const std::filesystem::path& working,
                    std::string_view bytes);

// Writes the bytes at `offset` of an existing (or new) file and flushes them.
bool WriteAtOffset(const std::filesystem::path& path, std::uintmax_t offset, std::string_view bytes);

// Renames a file within its folder; false with errno set when it could not.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Appends the bytes to the file, creating it when needed, and flushes them.
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or nothing when it cannot be read (errno then tells why).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// A write past the file-size limit then fails with its error (EFBIG) and the usual message,
// instead of the signal ending the program without a word.
void IgnoreFileSizeLimitSignal();

// The operations of the layer that a failing device makes fail.
enum class FileOp { Open, Write, Sync, Rename };

// Asked before every operation that opens a file for writing, writes, flushes or renames; a
// failing answer makes the operation fail as the device would (a failed write stores part of
// its bytes first). None is installed unless a test installs one.
class FileFaults {
 public:
  virtual ~FileFaults() = default;
  virtual bool Fails(FileOp op) = 0;
};
void InstallFileFaults(FileFaults* faults);

// The single operations, for writers that need more than the functions above. Each fails
// with errno set.
int OpenForWriting(const std::filesystem::path& path, int flags);
// `name` inside the open folder `dir_fd`.
int OpenForWriting(int dir_fd, const std::string& name, int flags);
bool WriteAll(int fd, std::string_view bytes);
bool WriteAllAt(int fd, std::string_view bytes, off_t offset);
// Flushes the whole file system that holds `folder` (one flush for many files).
bool SyncFileSystemOf(const std::filesystem::path& folder);

}  // namespace vorn::ledger
