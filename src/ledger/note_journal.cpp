#include "ledger/note_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <system_error>
#include <thread>

#include "ledger/early_writeback.h"
#include "ledger/file_io.h"
#include "platform/processors.h"
#include "text/byte_text.h"

namespace vorn::ledger {
namespace {

constexpr std::string_view kMagic = "VORN NOTE JOURNAL 1\n";
constexpr std::string_view kEnd = "END\n";

// Reads "<number> " or "<number>\n" from the front of `in`.
template <typename T>
bool TakeNumber(std::string_view& in, T& out, char end) {
  const auto [ptr, ec] = std::from_chars(in.data(), in.data() + in.size(), out);
  if (ec != std::errc() || ptr == in.data() + in.size() || *ptr != end) return false;
  in.remove_prefix(static_cast<size_t>(ptr - in.data()) + 1);
  return true;
}

bool TakeBytes(std::string_view& in, std::uint64_t n, std::string& out) {
  if (n > in.size()) return false;
  out.assign(in.substr(0, n));
  in.remove_prefix(n);
  return true;
}

// A journal entry names a file directly inside the detail folder.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// The detail folder, open for the names inside it (shorter look-ups than whole paths).
class OpenFolder {
 public:
  explicit OpenFolder(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), error_(fd_ < 0 ? errno : 0) {}
  ~OpenFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  int fd() const { return fd_; }
  int error() const { return error_; }  // why it could not be opened

 private:
  int fd_;
  int error_;
};

// The names in the open folder by their lower-case form, read once for a whole run.
std::unordered_map<std::string, std::string> NamesIn(const OpenFolder& folder) {
  std::unordered_map<std::string, std::string> names;
  const int fd = folder.fd() < 0 ? -1 : ::dup(folder.fd());
  DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
  if (!dir) {
    if (fd >= 0) ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) names.try_emplace(text::LowerAscii(entry->d_name), entry->d_name);
  ::closedir(dir);
  return names;
}

// The file's own spelling of a planned name (names match without regard to ASCII case) and
// its size, -1 when there is none. Only a file that exists is looked at.
std::pair<std::string, std::int64_t> Existing(const OpenFolder& folder,
                                              const std::unordered_map<std::string, std::string>& names,
                                              const std::string& name) {
  const auto it = names.find(text::LowerAscii(name));
  if (it == names.end()) return {name, -1};
  struct stat st {};
  if (::fstatat(folder.fd(), it->second.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
    return {it->second, -1};
  }
  return {it->second, st.st_size};
}

// How much of the entry the file already holds after its old end: nothing when the file is
// not in a state this entry can have left (someone else changed it).
std::optional<size_t> AlreadyWritten(const OpenFolder& folder, const Journal::Entry& entry, off_t size) {
  const off_t before = std::max<std::int64_t>(entry.size_before, 0);
  if (size < before) return std::nullopt;
  const auto present = static_cast<size_t>(size - before);
  if (present == 0) return 0;
  if (present > entry.bytes.size()) return std::nullopt;
  const int fd = ::openat(folder.fd(), entry.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string tail(present, '\0');
  const bool same = ::pread(fd, tail.data(), present, before) == static_cast<ssize_t>(present) &&
                    std::string_view(entry.bytes).substr(0, present) == tail;
  ::close(fd);
  if (!same) return std::nullopt;
  return present;
}

// Makes the file hold its old bytes followed by the entry's, through one open of it that
// never follows a link (a second one, for appending, only when the file has come since the
// run looked); a file that fails keeps what it held, and one that was not there before the
// run is removed again. False with errno set.
bool ApplyEntry(const OpenFolder& folder, const Journal::Entry& entry) {
  if (entry.size_before == -1) {
    // Still absent, as the run found it: the file is new and all of it is the note's.
    const int fd = OpenForWriting(folder.fd(), entry.name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (fd >= 0) {
      bool ok = WriteAll(fd, entry.bytes);
      ok = ::close(fd) == 0 && ok;
      if (!ok) {
        const int error = errno;
        ::unlinkat(folder.fd(), entry.name.c_str(), 0);
        errno = error;
      }
      return ok;
    }
    if (errno != EEXIST) return false;
  }
  const int fd = OpenForWriting(folder.fd(), entry.name,
                                O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && WritableRegularFile(st);
  std::optional<size_t> written;
  if (ok) {
    written = AlreadyWritten(folder, entry, st.st_size);
    ok = written.has_value();
    if (!ok) errno = EEXIST;  // the file holds what this run did not write
  }
  if (ok && *written < entry.bytes.size()) {
    ok = WriteAll(fd, std::string_view(entry.bytes).substr(*written));
    // A failed write leaves the file as it was.
    if (!ok) {
      const int error = errno;
      [[maybe_unused]] const int restored = ::ftruncate(fd, st.st_size);
      if (entry.size_before == -1 && st.st_size == 0) ::unlinkat(folder.fd(), entry.name.c_str(), 0);
      errno = error;
    }
  }
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

// A note whose file holds what the run did not write, or that is no file to append to, is
// someone else's business: it is reported and not tried again.
bool IsConflict(int error) {
  return error == EEXIST || error == EISDIR || error == ENXIO || error == kNotRegularFile;
}

// Notes a journal kept for files that could not be written, still to be made.
std::vector<Journal::Entry> WaitingNotes(const NoteCommit& where) {
  const auto stored = ReadWholeFile(where.journal);
  auto journal = stored ? ParseJournal(*stored) : std::nullopt;
  if (!journal || !journal->Committed()) return {};
  return std::move(journal->entries);
}

// Keeps committed notes for a later start; without any, no journal is left. When even that
// rewrite fails, the journal stays as it is: it holds these notes and more, and applying it
// again appends nothing twice.
void KeepNotes(const NoteCommit& where, std::vector<Journal::Entry> entries) {
  if (entries.empty()) {
    ::unlink(where.journal.c_str());
    return;
  }
  [[maybe_unused]] const bool kept =
      ReplaceFileAtomically(where.journal, SerializeJournal({0, 0, std::move(entries)}), FileRole::Working);
}

// Calls `each(i)` for every i below `count`, on the calling thread and up to `threads` - 1
// more, each i on one of them; fewer threads where one cannot start.
template <typename Each>
void ForEachOnThreads(size_t count, int threads, const Each& each) {
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i = next++; i < count; i = next++) each(i);
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

// Looks up, on up to eight threads, the names of the files still to be made. A name looked up
// and not found is remembered by the kernel as absent, and its create then skips searching the
// folder for it: in a folder of thousands of files that search is most of what a new file
// costs, and look-ups share the folder where creates take it one at a time.
void LookUpNewNames(const OpenFolder& folder, const std::vector<Journal::Entry>& entries) {
  constexpr int kMaxThreads = 8;
  ForEachOnThreads(entries.size(), std::min(kMaxThreads, platform::UsableProcessors()), [&](size_t i) {
    struct stat st {};
    if (entries[i].size_before == -1) ::fstatat(folder.fd(), entries[i].name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
  });
}

// Makes every entry's file and gives the error of each (0 when it was made), in the entries'
// order. Many files have their names looked up first, then are made by two threads: the file
// system makes new files in one folder one at a time, but their writes and closes overlap (more
// threads only wait for the folder). Meanwhile the disk is set to write the files made so far.
std::vector<int> MakeFiles(const OpenFolder& folder, const std::vector<Journal::Entry>& entries) {
  constexpr size_t kFilesForHelper = 2000;
  std::vector<int> errors(entries.size(), 0);
  std::optional<EarlyWriteback> writeback;
  if (entries.size() > EarlyWriteback::kFilesPerFlush) writeback.emplace(folder.fd());
  const bool many = entries.size() >= kFilesForHelper;
  if (many) LookUpNewNames(folder, entries);
  const int threads = many && platform::UsableProcessors() > 1 ? 2 : 1;
  ForEachOnThreads(entries.size(), threads, [&](size_t i) {
    if (!ApplyEntry(folder, entries[i])) {
      errors[i] = errno != 0 ? errno : EIO;
    } else if (writeback) {
      writeback->FileMade();
    }
  });
  return errors;
}

// Applies every entry; the journal is deleted once the notes are on disk. An entry that
// could not be written (a full disk, a link in its place that may be gone later) stays in it
// for a later start (or run); a failed flush keeps all of it.
void Apply(const OpenFolder& folder, const NoteCommit& where, const Journal& journal,
           NoteFailures& failures) {
  std::vector<Journal::Entry> kept;
  int written = 0;  // notes made now, which still need the flush
  const std::vector<int> errors = folder.fd() >= 0
                                      ? MakeFiles(folder, journal.entries)
                                      : std::vector<int>(journal.entries.size(), folder.error());
  for (size_t i = 0; i < journal.entries.size(); ++i) {
    const Journal::Entry& entry = journal.entries[i];
    const int error = errors[i];
    if (error == 0) {
      written += entry.notes;
      continue;
    }
    const bool conflict = folder.fd() >= 0 && IsConflict(error);
    if (!conflict) kept.push_back(entry);
    failures.Add(entry.notes, (where.detail_folder / entry.name).string(), conflict ? 0 : error);
  }
  if (folder.fd() >= 0 && !journal.entries.empty() && !SyncFileSystemOf(where.detail_folder)) {
    failures.Add(written, (where.detail_folder / journal.entries.front().name).string(), errno);
    failures.waiting_in = where.journal;
    return;
  }
  if (!kept.empty()) failures.waiting_in = where.journal;
  KeepNotes(where, std::move(kept));
}

}  // namespace

void PlannedNotes::Add(const std::filesystem::path& detail_file, std::string_view bytes) {
  const std::string name = detail_file.filename().string();
  auto [it, fresh] = by_name_.try_emplace(name, files_.size());
  if (fresh) files_.push_back({name, {}, 0});
  File& file = files_[it->second];
  file.bytes += bytes;
  ++file.notes;
}

std::uint64_t DataHash(std::string_view data) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : data) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string SerializeJournal(const Journal& journal) {
  std::string out(kMagic);
  out += std::to_string(journal.data_size) + " " + std::to_string(journal.data_hash) + " " +
         std::to_string(journal.entries.size()) + "\n";
  for (const auto& e : journal.entries) {
    out += std::to_string(e.size_before) + " " + std::to_string(e.notes) + " " +
           std::to_string(e.name.size()) + " " + std::to_string(e.bytes.size()) + "\n";
    out += e.name;
    out += e.bytes;
  }
  out += kEnd;
  return out;
}

std::optional<Journal> ParseJournal(std::string_view in) {
  if (!in.starts_with(kMagic)) return std::nullopt;
  in.remove_prefix(kMagic.size());
  Journal journal;
  std::uint64_t count = 0;
  if (!TakeNumber(in, journal.data_size, ' ') || !TakeNumber(in, journal.data_hash, ' ') ||
      !TakeNumber(in, count, '\n')) {
    return std::nullopt;
  }
  for (std::uint64_t i = 0; i < count; ++i) {
    Journal::Entry e;
    std::uint64_t name_size = 0;
    std::uint64_t bytes_size = 0;
    if (!TakeNumber(in, e.size_before, ' ') || !TakeNumber(in, e.notes, ' ') ||
        !TakeNumber(in, name_size, ' ') || !TakeNumber(in, bytes_size, '\n') ||
        !TakeBytes(in, name_size, e.name) || !TakeBytes(in, bytes_size, e.bytes) ||
        !IsPlainName(e.name) || e.size_before < -1 || e.notes < 0) {
      return std::nullopt;
    }
    journal.entries.push_back(std::move(e));
  }
  if (in != kEnd) return std::nullopt;
  return journal;
}

bool CommitWithNotes(const NoteCommit& where, std::string_view data, const PlannedNotes& notes,
                     NoteFailures& failures) {
  if (notes.empty()) return ReplaceFileAtomically(where.data_file, data, FileRole::Store);
  Journal journal{data.size(), DataHash(data), {}};
  journal.entries.reserve(notes.files().size());
  const OpenFolder folder(where.detail_folder);
  const auto names = NamesIn(folder);
  // Names of one file in other cases become one entry, as they would have on the old system.
  std::unordered_map<std::string, size_t> by_file;
  const auto add = [&](const std::string& planned, const std::string& bytes, int count) {
    auto [name, size] = Existing(folder, names, planned);
    const auto [it, fresh] = by_file.try_emplace(name, journal.entries.size());
    if (fresh) {
      journal.entries.push_back({std::move(name), size, bytes, count});
    } else {
      journal.entries[it->second].bytes += bytes;
      journal.entries[it->second].notes += count;
    }
  };
  // Notes kept from an earlier run come first, looked at afresh.
  std::vector<Journal::Entry> waiting = WaitingNotes(where);
  for (const auto& e : waiting) add(e.name, e.bytes, e.notes);
  for (const auto& f : notes.files()) add(f.name, f.bytes, f.notes);
  if (!ReplaceFileAtomically(where.journal, SerializeJournal(journal), FileRole::Working)) return false;
  if (!ReplaceFileAtomically(where.data_file, data, FileRole::Store)) {
    const int error = errno;
    KeepNotes(where, std::move(waiting));
    errno = error;
    return false;
  }
  Apply(folder, where, journal, failures);
  return true;
}

void FinishJournal(const NoteCommit& where, NoteFailures& failures) {
  const auto stored = ReadWholeFile(where.journal);
  if (!stored) return;
  const auto journal = ParseJournal(*stored);
  const auto data = ReadWholeFile(where.data_file);
  if (journal && (journal->Committed() || (data && data->size() == journal->data_size &&
                                             DataHash(*data) == journal->data_hash))) {
    Apply(OpenFolder(where.detail_folder), where, *journal, failures);
  } else {
    ::unlink(where.journal.c_str());
  }
}

}  // namespace vorn::ledger
