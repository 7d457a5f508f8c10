// File writes that never leave a torn file behind.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::ledger {

// What a write may meet at its path, and what it does there.
enum class FileRole {
  // The ledger and the settings: a symbolic link is written through (its final target is
  // written, a replaced target's temporary file in the target's own folder, the link stays);
  // anything but a regular file is refused (kNotRegularFile) before a byte is written.
  Store,
  // An exported or printed file: as Store, but a FIFO, a device, a socket or a descriptor
  // link of /proc (/dev/stdout, /proc/self/fd/N) is written where it is, never renamed over.
  Output,
  // A detail file, which must stay inside its folder: a symbolic link is refused (ELOOP), as
  // is anything but a regular file.
  Inside,
  // A file of the program's own (the journal, the conversion's backup): whatever has the
  // name is replaced, never followed.
  Working,
};

// Writes the bytes to a temporary file in the same folder, flushes it to disk and renames
// it over `path`: afterwards the file holds either its old bytes or the new ones. The
// temporary file is removed when anything fails. A replaced file keeps its mode (and its
// owner where the system permits); a new one gets 0666 less the umask. An existing file
// without write permission for the user is refused (EACCES), also for root. `role` says
// what is done with a link or a file that is not a regular one.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes, FileRole role);

// The file the links at `path` lead to, which a replace of `path` writes; `path` itself when
// it is no link or its links cannot be followed.
std::filesystem::path LinkTarget(const std::filesystem::path& path);

// The name of a temporary file for `name`: "." + name + ".vbtmp-" + six letters or digits
// (mkstemp's pattern, "XXXXXX" in the template), a name no user chooses. Its maker holds a
// lock on it while it exists, so a leftover is told from a file a running process still
// writes.
std::string TempFileTemplate(std::string_view name);
// The file `name` a temporary file was made for, or nothing when `temp_name` is not exactly
// of that form.
std::optional<std::string> TempFileTarget(std::string_view temp_name);
// Removes a temporary file that a killed process left: only a regular file (not a link) whose
// maker no longer holds it. True when it was removed.
bool RemoveAbandonedTempFile(const std::filesystem::path& path);

// The same for a Store file through a working file of a given name, made in the folder of
// the file that is replaced: a stale working file that is a plain file is removed first, and
// the new one is created exclusively, never through a link.
bool ReplaceFileVia(const std::filesystem::path& path, const std::filesystem::path& working,
                    std::string_view bytes);

// Writes the bytes at `offset` of an existing (or new) Store file and flushes them.
bool WriteAtOffset(const std::filesystem::path& path, std::uintmax_t offset, std::string_view bytes);

// Renames a file within its folder; false with errno set when it could not.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Appends the bytes to a Store or Inside file, creating it when needed, and flushes them.
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes, FileRole role);

// The errno of a write refused because its file is not a regular file; ErrorText words it.
inline constexpr int kNotRegularFile = 0x10000;
// The system's text of an errno, or the layer's own for kNotRegularFile.
std::string ErrorText(int error);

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
// New files get 0666 less the umask.
int OpenForWriting(const std::filesystem::path& path, int flags);
// `name` inside the open folder `dir_fd`.
int OpenForWriting(int dir_fd, const std::string& name, int flags);
// False, with errno set (kNotRegularFile, EACCES), when the open file `st` describes is not
// a regular file the user may write: a file without write permission is refused also for
// root, who the system would let write it.
bool WritableRegularFile(const struct stat& st);
bool WriteAll(int fd, std::string_view bytes);
bool WriteAllAt(int fd, std::string_view bytes, off_t offset);
// Flushes the whole file system that holds `folder` (one flush for many files).
bool SyncFileSystemOf(const std::filesystem::path& folder);

}  // namespace vorn::ledger
