// The ledger: every record of the data file in memory, in file order, and the operations
// that change memory and file together. Indexes are 1-based, as record positions of the
// file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/data_file_name.h"
#include "ledger/folder_lock.h"
#include "ledger/id_index.h"
#include "ledger/id_record.h"
#include "ledger/note_journal.h"
#include "platform/prompter.h"
#include "platform/ui_hooks.h"

namespace vorn::ledger {

// NotesWaiting: loaded, but the notes of an interrupted bulk run could not all be written and
// wait in its journal for the next start (the user was told).
enum class LoadResult { Loaded, NotesWaiting, TooManyRecords, Failed };

// What the data file was when memory last matched it: another process's write changes one
// of these (the generation count of the lock file, raised by every write, even where the
// file system's times are coarse).
struct FileStamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t mtime_ns = 0;
  std::uint64_t generation = 0;
  bool exists = false;
  bool operator==(const FileStamp&) const = default;
};

enum class FollowResult { Same, Reloaded, Failed };

// A folder the start-up tidies of abandoned temporary files: all of them, or only those
// made for one file.
struct TidiedFolder {
  std::filesystem::path path;
  std::optional<std::string> only_for;
};

class Ledger {
 public:
  // `data_file_name` is the value of the DataFileName setting converted to UTF-8.
  Ledger(std::filesystem::path program_dir, std::string data_file_name);

  const std::filesystem::path& ProgramDir() const { return program_dir_; }
  const std::string& DataFileName() const { return data_file_name_; }
  // ProgramDir / DataFileName, the name matched without regard to ASCII case.
  std::filesystem::path DataFilePath() const;
  // The detail folder: DataFileName without its last four characters.
  std::filesystem::path DetailFolder() const;

  int RecordCount() const { return static_cast<int>(records_.size()); }
  const IdRecord& Record(int k) const { return records_[static_cast<size_t>(k - 1)]; }
  const std::vector<IdRecord>& Records() const { return records_; }

  // The start-up order: a name that is no safe data file name is replaced by the default
  // (with a warning naming it), then under the exclusive lock (only when one of them has
  // work to do, else under the shared one) the removal of leftover temporary files,
  // ConvertOldFormat for the default name, the detail folder, the journal of an interrupted
  // bulk run; LoadLedger. A lock that is not granted is told and fails the load.
  LoadResult Open(platform::Prompter& prompter, platform::UiHooks& ui);

  // The lock of the data file. Every write below takes the exclusive lock itself; a caller
  // that reads, decides and writes holds it around all of that.
  FolderLock& Lock() { return lock_; }

  // Makes memory follow the file: when another process changed the data file since memory
  // last matched it, reads it again (under the shared lock, or the caller's hold) and tells
  // the reload hook. Every write below follows the file first and re-applies its change to
  // what it reads: an append lands after the new last record, an update or a deletion finds
  // its record by ID (RecordGone() when it is no longer there).
  FollowResult FollowFile();
  // Told after memory was read again because another process changed the file.
  void OnReloaded(std::function<void()> hook) { on_reloaded_.fn = std::move(hook); }
  // The last UpdateRecord or DeleteRecord failed because, after a reload, its ID was gone.
  bool RecordGone() const { return record_gone_; }
  // Makes the detail folder when it is missing; a folder that cannot be made shows when a
  // detail text is written into it.
  void CreateDetailFolder() const;

  // Reads every whole record; a missing file is created empty. Over 32767 records shows the
  // error box and loads nothing. A length that is not a multiple of 74 loads the whole
  // records (the stray bytes are overwritten by the next append).
  LoadResult LoadLedger(platform::Prompter& prompter);
  // Converts an old 55-byte default data file (only for "vorn.dat").
  void ConvertOldFormat(platform::Prompter& prompter);

  // Appends in memory and writes the record as the last one of the file. False, with the
  // ledger unchanged in memory, when the file cannot be written.
  bool AppendRecord(const IdRecord& record);
  // Replaces record k in memory only.
  void SetRecord(int k, const IdRecord& record);
  // Replaces record k in memory and file; when the write fails, memory keeps the old record.
  bool UpdateRecord(int k, const IdRecord& record);
  // Appends in memory only (the bulk registration rewrites the whole file at its end).
  void AppendInMemory(const IdRecord& record);
  // Replaces the data file atomically with every record in memory, together with the detail
  // notes as one unit (see note_journal.h): false, with no note written, when the data file
  // could not be replaced. Notes that fail afterwards are counted in `failures`.
  bool RewriteAll(const PlannedNotes& notes, NoteFailures& failures);

  // The lowest index whose trimmed Id, Handle and Memo equal the trimmed inputs.
  std::optional<int> FindExact(std::string_view id, std::string_view handle,
                               std::string_view memo) const;
  // The lowest index whose trimmed Id equals the trimmed input.
  std::optional<int> FindById(std::string_view id) const;
  // The same for an ID already trimmed, as a capture's entries hold it.
  std::optional<int> FindByTrimmedId(std::string_view trimmed_id) const {
    const auto k = first_index_by_id_.Find(trimmed_id);
    if (!k) return std::nullopt;
    return static_cast<int>(*k);
  }
  // Starts fetching what FindById will read for a trimmed ID (IdIndex::HashOf), a few lines
  // ahead of a read.
  void PrefetchId(std::uint64_t id_hash) const { first_index_by_id_.PrefetchHash(id_hash); }

  // Removes record k from memory and file (the file replaced atomically), then offers to
  // delete the detail file. False, with nothing changed, when the file cannot be written.
  bool DeleteRecord(int k, platform::Prompter& prompter, platform::UiHooks& ui);

  // Appends a note to a detail file under the exclusive lock; false (errno set) when it could
  // not be written.
  bool AppendNote(const std::filesystem::path& detail_file, std::string_view bytes);

  // The detail file of a trimmed ID: nothing for an ID with a half-width or full-width blank,
  // one that could leave the detail folder ("/", "\", "..", NUL, control bytes), or one
  // whose bytes are not cp932 (two such IDs could otherwise share a file name).
  std::optional<std::filesystem::path> DetailFilePath(std::string_view id) const;
  // Its name inside DetailFolder() as the ID gives it, without looking into the folder: for
  // the bulk registration, whose note journal finds every file's own spelling at once.
  std::optional<std::string> DetailFileName(std::string_view id) const;

 private:
  void RebuildIndex();
  // After every write of the data file, under the exclusive lock.
  void Wrote();
  // Before every write of the data file, under the exclusive lock: notes an earlier run left
  // waiting go first, since the write would make their journal no longer match the data
  // file. False (errno set) while they still cannot be written.
  bool SettleJournal();
  // Start-up work is waiting: leftovers, a journal, no data file or detail folder, an old
  // default data file. `bytes` are the data file's, when it could be read.
  bool NeedsTidy(const std::optional<std::string>& bytes) const;
  bool Tidy(platform::Prompter& prompter);  // false when notes still wait
  // An old default data file to convert, or damaged records to name.
  static bool NeedsConversion(std::string_view bytes);
  // No records, no index, not failed: where every load starts.
  void Unload();
  // LoadLedger's work once the file is read; `bytes` are the file's, read under a lock.
  LoadResult LoadRecords(platform::Prompter& prompter, std::string_view bytes);
  // Where leftovers of killed runs are looked for: the program folder and the detail folder.
  std::vector<TidiedFolder> TidiedFolders() const;
  NoteCommit CommitPaths() const;
  // Applies the journal of a registration whose data file was committed; drops any other.
  // False when notes of it still wait.
  bool FinishInterruptedRegistration(platform::Prompter& prompter);
  // Refuses writes after a load that failed, so an unreadable ledger is never overwritten.
  bool Writable() const { return !load_failed_; }
  FileStamp CurrentStamp() const;
  // Writes Records(k) over record k of the file, memory having followed it.
  bool WriteRecord(int k);
  // Follows the file under the caller's exclusive hold, for a write; the index of the record
  // with `id` afterwards, when `id` is given (nothing when it is gone).
  bool FollowForWrite(std::string_view id, int& k);


  std::filesystem::path program_dir_;
  std::string data_file_name_;
  std::vector<IdRecord> records_;
  IdIndex first_index_by_id_;  // trimmed Id -> lowest index
  bool load_failed_ = false;
  FolderLock lock_;
  FileStamp stamp_;
  // The hook stays with this object when another ledger is moved into it: the windows keep
  // listening when the user chooses another data file.
  struct StayingHook {
    std::function<void()> fn;
    StayingHook() = default;
    StayingHook(StayingHook&&) noexcept {}
    StayingHook& operator=(StayingHook&&) noexcept { return *this; }
  };
  StayingHook on_reloaded_;
  bool record_gone_ = false;
};

// The messages of the ledger, shared with the commands that show them (UTF-8).
namespace messages {
// The last two lines of a notice about a data file of 2000 records or more.
inline constexpr std::string_view kOverListLimitAdvice =
    "2000件以上の登録は、リスト表示で全件表示が出来ません。\n"
    "別ファイルにわけて登録しておく事をお薦めします。";
std::string LedgerFull(std::string_view data_file_name);
std::string TooManyRecords(std::string_view data_file_name);
// A file that could not be written, with the system's reason and what did not happen.
std::string NotWritten(const std::filesystem::path& path, std::string_view reason,
                       std::string_view what_did_not_happen);
// The record of an ID that another process deleted meanwhile, and what did not happen.
std::string RecordGone(std::string_view id, std::string_view what_did_not_happen);
// A data file that cannot be created or read, with the system's reason.
std::string CannotCreate(const std::filesystem::path& path, std::string_view reason);
std::string CannotRead(const std::filesystem::path& path, std::string_view reason);
std::string CountReport(std::string_view data_file_name, int record_count);
// A command on the records of an empty data file.
std::string NoData(std::string_view data_file_name);
// Detail notes that could not be written: their number and the first one's file.
std::string NotesNotWritten(int count, std::string_view first);
// The same with the system's reason and, when the journal keeps them, that they wait there.
std::string NotesNotWritten(const NoteFailures& failures);
}  // namespace messages

// The delete command of the main window with the texts of its three fields (cp932).
// Returns true when a record was deleted (the caller then clears the fields).
bool RunDeleteCommand(Ledger& ledger, std::string_view id, std::string_view handle,
                      std::string_view memo, platform::Prompter& prompter, platform::UiHooks& ui);

// The exact-search check before the detail window and the date correction: true when the
// shown data exist; otherwise the warning is shown.
enum class ExistenceCheck { DetailWindow, DateCorrection };
bool CheckShownDataExist(const Ledger& ledger, ExistenceCheck mode, std::string_view id,
                         std::string_view handle, std::string_view memo,
                         platform::Prompter& prompter);

}  // namespace vorn::ledger
