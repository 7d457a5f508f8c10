/*
 * Holds a ledger in memory as an array of fixed-width records with an index by ID, and carries
 * changes between that array and a data file that other processes may write too. Open looks under
 * a shared lock for start-up work; it then either loads the bytes it has just read or takes the
 * exclusive lock, tidies and reads afresh. Append, update and delete share one order under the
 * exclusive lock: follow the file, settle a waiting journal, write, renew the stamp. That stamp is
 * what tells a later call whether the file changed elsewhere. Failing steps leave their cause in
 * errno for the messages.
 */
#include "ledger/ledger.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "ledger/file_io.h"
#include "ledger/program_dir.h"
#include "ledger/settings_keys.h"
#include "platform/scripted_prompter.h"
#include "text/byte_text.h"
#include "text/cp932.h"
#include "text/date_text.h"

namespace vorn::ledger {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

constexpr std::string_view kDeleteWorkingFile = "VORN.$B$";
constexpr std::string_view kConvertWorkingFile = "VORN.$A$";
constexpr std::string_view kBackupFile = "VORN.BAK";
constexpr std::string_view kJournalSuffix = ".journal";
// The old record is the current one without its date: 8 + 20 + 26 + 1 = 55 bytes, and the 19-byte
// stamp brings it to 74.
constexpr int kOldRecordSize = 55;
constexpr int kListLimit = 2000;

// A trimmed ID that is safe as a file name inside the detail folder.
bool IsSafeDetailName(std::string_view id) {
  // The blank test concerns blanks inside the ID, since the outer ones are trimmed before. ".." is
  // refused wherever it stands, so "A..B" gets no detail file, while "A.B" passes this line.
  if (id.empty() || text::ContainsBlank(id) || id.find("..") != std::string_view::npos) return false;
  return std::none_of(id.begin(), id.end(), [](char c) {
    // The cast is needed where char is signed: a cp932 lead byte such as 0x82 would be negative
    // there, compare below 0x20 and be taken for a control byte.
    const auto b = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || b < 0x20 || b == 0x7F;
  });
}

// A temporary file of the program's own form (file_io.h), in the program folder or the
// detail folder.
bool IsTempFile(const std::filesystem::directory_entry& entry) {
  std::error_code ec;
  // is_regular_file follows links, so the link test must stand beside it; otherwise a link to a
  // regular file would count as a temporary file.
  return TempFileTarget(entry.path().filename().string()) && !entry.is_symlink(ec) &&
         entry.is_regular_file(ec);
}

// In a folder of the program's own, every temporary file of its form; in the folder a
// linked data or settings file leads to, which may be the user's, only those made for it.
bool IsLeftover(const TidiedFolder& folder, const std::filesystem::directory_entry& entry) {
  if (!IsTempFile(entry)) return false;
  // With no `only_for` the form of the name is enough. Otherwise the file the temporary one was
  // made for must be the named one; IsTempFile has already shown that there is such a target.
  return !folder.only_for || TempFileTarget(entry.path().filename().string()) == folder.only_for;
}

bool HasLeftovers(const std::vector<TidiedFolder>& folders) {
  std::error_code ec;
  for (const auto& folder : folders) {
    // With `ec` given, a folder that cannot be opened yields an empty walk instead of an
    // exception, so a detail folder not yet made counts as having no leftovers.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path, ec)) {
      if (IsLeftover(folder, entry)) return true;
    }
  }
  return false;
}

// Only under the exclusive lock, and only what no running process still holds.
void RemoveLeftovers(const std::vector<TidiedFolder>& folders) {
  std::error_code ec;
  for (const auto& folder : folders) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path, ec)) {
      if (IsLeftover(folder, entry)) RemoveAbandonedTempFile(entry.path());
    }
  }
}

// The working files of a deletion and a conversion in the program folder: only a killed run
// leaves one, since both run under the exclusive lock.
std::vector<std::filesystem::path> WorkingFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const std::string_view name : {kDeleteWorkingFile, kConvertWorkingFile}) {
    const auto path = ResolveInDir(dir, name);
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link bearing a working file's name is not
    // listed and Tidy does not remove it.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) found.push_back(path);
  }
  return found;
}

// A date stamp of the current format has its separators, whatever its parts hold.
bool HasDateSeparators(std::string_view record) {
  // `date` is a view into `parsed`, so the record has to be a named local that outlives it.
  const IdRecord parsed = IdRecord::FromBytes(record);
  const std::string_view date = parsed.Date();
  // Columns count from 1. The blank stamp carries these separators too, so a record without a date
  // still reads as current, and a converted file is not taken for an old one at the next start.
  return text::ColumnIs(date, 5, '-') && text::ColumnIs(date, 14, ':') && text::ColumnIs(date, 17, ':');
}

// How the bytes of the default data file read: as old 55-byte records only when most
// 74-byte records lack the date's separators, most 55-byte records carry a group digit and
// the length suits 55-byte records; else as 74-byte records, of which those without the
// separators are damaged (1-based numbers).
struct FormatReading {
  // When this is true `damaged` is empty: a file is either converted or read as it stands with its
  // bad records named.
  bool old = false;
  std::vector<size_t> damaged;
};

// Measures the same bytes twice, in steps of 74 and in steps of 55, and lets majorities decide, so
// a few damaged records do not send a current ledger into conversion.
FormatReading ReadFormat(std::string_view bytes) {
  FormatReading reading;
  const size_t records = bytes.size() / kRecordSize;
  // Under 74 bytes there is no current record to judge by, so any content reads as old, as a
  // single 55-byte record must. An empty file is simply an empty ledger.
  if (records == 0) {
    reading.old = !bytes.empty();
    return reading;
  }
  for (size_t k = 0; k < records; ++k) {
    if (!HasDateSeparators(bytes.substr(k * kRecordSize, kRecordSize))) reading.damaged.push_back(k + 1);
  }
  const size_t old_records = bytes.size() / kOldRecordSize;
  size_t group_digits = 0;
  for (size_t k = 0; k < old_records; ++k) {
    // The group is the last byte of an old record, offset 54. Only whole records are counted, so
    // the index stays inside `bytes`.
    const char group = bytes[k * kOldRecordSize + kOldRecordSize - 1];
    if (group >= '0' && group <= '9') ++group_digits;
  }
  // A strict majority: with 2 of 4 records damaged, 2 * 2 > 4 is false, and the two tests below
  // decide.
  const bool most_current = (records - reading.damaged.size()) * 2 > records;
  // Only a length that is a multiple of 74 and not of 55 rules the old format out. 740 bytes are
  // ten current records and leave 25 over in steps of 55; 4070 bytes divide by both, so there the
  // other two tests decide.
  const bool fits_old = bytes.size() % kOldRecordSize == 0 || bytes.size() % kRecordSize != 0;
  // Two old records make 110 bytes: one 74-byte step, without separators unless the bytes happen
  // to match, so 0 * 2 > 1 is false; 110 % 55 is 0; two group digits give 4 > 2. The file reads as
  // old.
  reading.old = !most_current && fits_old && group_digits * 2 > old_records;
  // The numbers were counted in steps of 74 and mean nothing for a file of 55-byte records.
  if (reading.old) reading.damaged.clear();
  return reading;
}

// Names the damaged records of a ledger that is read in the current format (UTF-8).
std::string DamagedRecords(std::string_view data_file_name, const std::vector<size_t>& damaged) {
  // With 13 damaged records the first ten are named and the other 3 given as a count.
  constexpr size_t kNamed = 10;
  std::string numbers;
  for (size_t i = 0; i < damaged.size() && i < kNamed; ++i) {
    numbers += (i == 0 ? "" : ", ") + std::to_string(damaged[i]);
  }
  if (damaged.size() > kNamed) numbers += " ほか " + std::to_string(damaged.size() - kNamed) + " 件";
  return std::string(data_file_name) + " のレコード " + numbers +
         " の日付が壊れています。\n旧形式への変換は行わず、このまま読み込みます。";
}

// Record k lands at byte (k - 1) * 74, the place WriteRecord and AppendRecord compute for it.
// Stray bytes at the end of the file were never loaded, so a file written from this has none.
std::string SerializeAll(const std::vector<IdRecord>& records) {
  std::string bytes;
  bytes.reserve(records.size() * kRecordSize);
  for (const auto& r : records) bytes += r.ToBytes();
  return bytes;
}

// Keeps an existing backup under the first free numbered name before it is replaced, unless
// it already holds `bytes` (a conversion killed after its backup was made); false when it
// could not be moved, so that it is not written over.
bool KeepExistingBackup(const std::filesystem::path& backup, std::string_view bytes) {
  std::error_code ec;
  if (!std::filesystem::exists(backup, ec)) return true;
  if (const auto kept = ReadWholeFile(backup); kept && *kept == bytes) return true;
  // The backup moves to the first number not in use: with VORN.BAK and VORN.BAK.1 present it
  // becomes VORN.BAK.2. Older backups keep their names.
  for (int n = 1;; ++n) {
    auto numbered = backup;
    numbered += "." + std::to_string(n);
    if (!std::filesystem::exists(numbered, ec)) return RenameFile(backup, numbered);
  }
}

// Reloads that a write makes on its own show nothing: a reload that fails fails the write,
// which tells the user why.
class QuietPrompter final : public platform::Prompter {
 public:
  Answer Message(std::string_view, Icon, Buttons buttons) override { return platform::CautiousAnswer(buttons); }
  std::optional<std::string> InputBox(std::string_view, std::string_view) override { return std::nullopt; }
  std::optional<std::string> OpenFile(const platform::FileDialogRequest&) override { return std::nullopt; }
  std::optional<platform::ColorValue> ChooseColor(platform::ColorValue) override { return std::nullopt; }
  std::optional<platform::FontChoice> ChooseFont(const platform::FontChoice&, bool) override {
    return std::nullopt;
  }
  bool SetUpPrinter() override { return false; }
};

// A hold not granted sets errno to why, as a failed file operation does.
bool Granted(const FolderLock::Hold& hold) {
  if (hold) return true;
  // Callers build their message from errno, so a refused lock has to report there like a failed
  // read or write.
  errno = hold.status() == LockStatus::Busy ? EWOULDBLOCK : hold.error();
  return false;
}

}  // namespace

namespace messages {

std::string LedgerFull(std::string_view name) {
  return std::string(name) +
         " のデータ数が上限に達しています。\n別のデータファイルを作成して、そちらでご利用ください。";
}

// `id` has to be UTF-8 like the text around it; DeleteRecord converts the cp932 ID before the
// call.
std::string RecordGone(std::string_view id, std::string_view what_did_not_happen) {
  return std::string(id) + " のデータは、ほかのプログラムによって削除されています。\n" +
         std::string(what_did_not_happen);
}

std::string NotWritten(const std::filesystem::path& path, std::string_view reason,
                       std::string_view what_did_not_happen) {
  return path.string() + " に書き込めません。\n" + std::string(reason) + "\n" +
         std::string(what_did_not_happen);
}

std::string CannotCreate(const std::filesystem::path& path, std::string_view reason) {
  return path.string() + " を作成できません。\n" + std::string(reason);
}

std::string CannotRead(const std::filesystem::path& path, std::string_view reason) {
  // The last sentence of this message is kept by `load_failed_`, which LoadLedger sets beside it
  // and which makes Writable() refuse later record writes.
  return path.string() + " を読み込めません。\n" + std::string(reason) +
         "\nデータファイルは変更されません。";
}

std::string TooManyRecords(std::string_view name) {
  return std::string(name) + " のデータ数が上限を越えている為、読み込み不可能です。";
}

std::string CountReport(std::string_view name, int count) {
  std::string report = std::string(name) + " の登録件数は " + std::to_string(count) + " 件です。";
  if (count > kListLimit) {
    report +=
        "\n2000件以上の登録は、リスト表示の際、全件表示が出来ません。\n"
        "別のファイルにわけて登録する事をお勧めします。";
  }
  return report;
}

std::string NoData(std::string_view name) { return std::string(name) + " にデータがありません"; }

std::string NotesNotWritten(int count, std::string_view first) {
  return "詳細データ " + std::to_string(count) + " 件を書き込めませんでした。\n" + std::string(first);
}

std::string NotesNotWritten(const NoteFailures& failures) {
  std::string text = NotesNotWritten(failures.count, failures.first);
  if (failures.error != 0) text += "\n" + std::string(ErrorText(failures.error));
  // `waiting_in` names the journal that still keeps the notes. SettleJournal and
  // FinishInterruptedRegistration test the same field to tell notes that can be tried again from
  // notes that cannot.
  if (!failures.waiting_in.empty()) {
    text += "\n書き込めなかった詳細データは " + failures.waiting_in.filename().string() +
            " に残してあり、次回の起動時に書き込みます。";
  }
  return text;
}

}  // namespace messages

// `lock_` is built from DataFilePath(), which reads the two members before it, so both must stay
// declared ahead of `lock_` in the class. The name is not checked until Open.
Ledger::Ledger(std::filesystem::path program_dir, std::string data_file_name)
    : program_dir_(std::move(program_dir)),
      data_file_name_(std::move(data_file_name)),
      lock_(DataFilePath()) {}

// Worked out on each call and not stored, because Open may replace `data_file_name_`.
std::filesystem::path Ledger::DataFilePath() const {
  return ResolveInDir(program_dir_, data_file_name_);
}

std::filesystem::path Ledger::DetailFolder() const {
  // An empty path means "no detail folder", and callers test for it. "VORN.DAT" gives "VORN"; a
  // name of four bytes or fewer leaves nothing to name a folder with.
  if (data_file_name_.size() <= 4) return {};
  return ResolveInDir(program_dir_, data_file_name_.substr(0, data_file_name_.size() - 4));
}

LoadResult Ledger::Open(platform::Prompter& prompter, platform::UiHooks& ui) {
  platform::BusyScope busy(ui);
  if (!IsSafeDataFileName(data_file_name_)) {
    prompter.Warn(messages::UnsafeDataFileName(data_file_name_));
    data_file_name_ = kDefaultDataFileName;
  }
  // The lock was made for the name given at construction; after a replaced name it must guard the
  // file that is really used.
  lock_.Retarget(DataFilePath());
  {
    const FolderLock::Hold shared(lock_, LockMode::Shared);
    if (!shared) {
      prompter.Warn(lock_.RefusalMessage(shared));
      load_failed_ = true;
      return LoadResult::Failed;
    }
    // The start-up check and the load share one read of the file.
    const auto bytes = ReadWholeFile(DataFilePath());
    // A file that exists but could not be read needs no tidying on that account; LoadLedger then
    // tries the read again and shows the reason if it fails.
    if (!NeedsTidy(bytes)) return bytes ? LoadRecords(prompter, *bytes) : LoadLedger(prompter);
  }
  // The shared hold ended with its block. Another process may have written or tidied between the
  // two locks, so nothing learnt under the first is used here: Tidy and LoadLedger read the file
  // again.
  const FolderLock::Hold exclusive(lock_, LockMode::Exclusive);
  if (!exclusive) {
    prompter.Warn(lock_.RefusalMessage(exclusive));
    load_failed_ = true;
    return LoadResult::Failed;
  }
  const bool notes_done = Tidy(prompter);
  const LoadResult loaded = LoadLedger(prompter);
  // Waiting notes are reported only for a ledger that did load; a failed load keeps its own
  // result.
  return loaded == LoadResult::Loaded && !notes_done ? LoadResult::NotesWaiting : loaded;
}

// Runs under the shared lock, where other processes may be reading too, so it only looks. Whatever
// Tidy takes care of must have its test here, or Open goes straight to the load and the work is
// left undone.
bool Ledger::NeedsTidy(const std::optional<std::string>& bytes) const {
  std::error_code ec;
  const auto detail = DetailFolder();
  return HasLeftovers(TidiedFolders()) || !WorkingFiles(program_dir_).empty() || std::filesystem::exists(CommitPaths().journal, ec) ||
         !std::filesystem::exists(DataFilePath(), ec) ||
         (!detail.empty() && !std::filesystem::exists(detail, ec)) ||
         (text::EqualsIgnoringAsciiCase(data_file_name_, kDefaultDataFileName) && bytes && NeedsConversion(*bytes));
}

std::vector<TidiedFolder> Ledger::TidiedFolders() const {
  std::vector<TidiedFolder> folders = {{program_dir_, std::nullopt}};
  if (const auto detail = DetailFolder(); !detail.empty()) folders.push_back({detail, std::nullopt});
  // A write through a link makes its temporary file beside the file the link leads to.
  for (const auto& linked : {DataFilePath(), ResolveInDir(program_dir_, kSettingsFileName)}) {
    const auto target = LinkTarget(linked);
    // A target inside the program folder is already covered by the first entry, which takes
    // leftovers of any target.
    if (target.parent_path() != program_dir_) folders.push_back({target.parent_path(), target.filename().string()});
  }
  return folders;
}

bool Ledger::NeedsConversion(std::string_view bytes) {
  const FormatReading reading = ReadFormat(bytes);
  return reading.old || !reading.damaged.empty();
}

// Needs the caller's exclusive lock. Working files go before the conversion, which uses one of
// those names itself, and the detail folder is made before the journal, whose notes are written
// into it.
bool Ledger::Tidy(platform::Prompter& prompter) {
  RemoveLeftovers(TidiedFolders());
  std::error_code ec;
  for (const auto& working : WorkingFiles(program_dir_)) std::filesystem::remove(working, ec);
  if (text::EqualsIgnoringAsciiCase(data_file_name_, kDefaultDataFileName)) ConvertOldFormat(prompter);
  CreateDetailFolder();
  return FinishInterruptedRegistration(prompter);
}

void Ledger::CreateDetailFolder() const {
  if (const auto folder = DetailFolder(); !folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directory(folder, ec);
  }
}

bool Ledger::FinishInterruptedRegistration(platform::Prompter& prompter) {
  if (DetailFolder().empty()) return true;
  NoteFailures failures;
  FinishJournal(CommitPaths(), failures);
  if (failures.count > 0) prompter.Warn(messages::NotesNotWritten(failures));
  // Failed notes that no journal keeps were told to the user, but nothing waits for them, so they
  // count as done: 3 failures with `waiting_in` set give false, 3 without it give true.
  return failures.count == 0 || failures.waiting_in.empty();
}

// This also lifts the ban on writing, so a load that fails after calling it must set
// `load_failed_` again.
void Ledger::Unload() {
  records_.clear();
  first_index_by_id_.Clear();
  load_failed_ = false;
}

LoadResult Ledger::LoadLedger(platform::Prompter& prompter) {
  Unload();
  const auto path = DataFilePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    const FolderLock::Hold hold(lock_, LockMode::Exclusive);
    // Appending nothing creates the file; if another process made and filled it since the check
    // above, its records stay.
    if (!Granted(hold) || !AppendToFile(path, {}, FileRole::Store)) {
      prompter.Warn(messages::CannotCreate(path, ErrorText(errno)));
      load_failed_ = true;
      return LoadResult::Failed;
    }
  }
  const FolderLock::Hold hold(lock_, LockMode::Shared);
  // A refused lock and a failed read both end as an empty optional with errno set, so one message
  // below serves both.
  const auto bytes = Granted(hold) ? ReadWholeFile(path) : std::nullopt;
  if (!bytes) {
    prompter.Warn(messages::CannotRead(path, ErrorText(errno)));
    load_failed_ = true;
    return LoadResult::Failed;
  }
  return LoadRecords(prompter, *bytes);
}

LoadResult Ledger::LoadRecords(platform::Prompter& prompter, std::string_view bytes) {
  Unload();
  // Taken while the caller's lock keeps other writers out, so the stamp belongs to the bytes just
  // read. Taken after the release it could describe a later write and hide that write from
  // FollowFile.
  stamp_ = CurrentStamp();
  const size_t count = bytes.size() / kRecordSize;
  // 32767 records still load. AppendRecord stops at the same number, so appending cannot make a
  // file that this check refuses.
  if (count > static_cast<size_t>(kMaxRecords)) {
    prompter.Stop(messages::TooManyRecords(data_file_name_));
    load_failed_ = true;
    return LoadResult::TooManyRecords;
  }
  // 200 bytes hold two records and 52 stray bytes. The next append starts at byte 148 and, being
  // 74 bytes long, covers the whole remainder.
  if (const size_t stray = bytes.size() % kRecordSize; stray != 0) {
    prompter.Warn(data_file_name_ + " の末尾に " + std::to_string(stray) +
                  " バイトの不完全なデータがあります。\nこの部分は読み込まず、次の登録で上書きされます。");
  }
  records_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    records_.push_back(IdRecord::FromBytes(bytes.substr(i * kRecordSize, kRecordSize)));
  }
  RebuildIndex();
  return LoadResult::Loaded;
}

void Ledger::ConvertOldFormat(platform::Prompter& prompter) {
  const auto path = DataFilePath();
  const auto bytes = ReadWholeFile(path);
  if (!bytes) return;
  const FormatReading reading = ReadFormat(*bytes);
  // Damaged records are named only for a file read as current, so after this warning the next line
  // returns and the file is not converted.
  if (!reading.damaged.empty()) prompter.Warn(DamagedRecords(data_file_name_, reading.damaged));
  if (!reading.old) return;
  prompter.Warn(
      "現在使用の VORN V1.71以前対応「VORN.DAT」は使用できません。\n"
      "これより 新版へのデータ変換作業に入ります。");
  const size_t count = bytes->size() / kOldRecordSize;
  if (count >= static_cast<size_t>(kListLimit)) {
    prompter.Inform("登録件数が2000件を越えているファイルです。\n" +
                    std::string(messages::kOverListLimitAdvice));
  }
  std::string converted;
  converted.reserve(count * kRecordSize);
  for (size_t i = 0; i < count; ++i) {
    // The four slices start at 0, 8, 28 and 54 and have the widths of today's fields; Make pads
    // them again and adds the blank date. Two old records, 110 bytes, become 148.
    const std::string_view old = std::string_view(*bytes).substr(i * kOldRecordSize, kOldRecordSize);
    converted += IdRecord::Make(text::Trim(old.substr(0, 8)), text::Trim(old.substr(8, 20)),
                                text::Trim(old.substr(28, 26)), text::Trim(old.substr(54, 1)),
                                text::kBlankDateStamp)
                     .ToBytes();
  }
  // The old file is kept as the backup before the new one takes its name, so no step of
  // the conversion can leave the folder without the ledger.
  const auto backup = ResolveInDir(program_dir_, kBackupFile);
  // The chain stops at the first step that fails. The data file is replaced by the last one, so
  // until then it still holds the old records, as the message says.
  if (!KeepExistingBackup(backup, *bytes) || !ReplaceFileAtomically(backup, *bytes, FileRole::Working) ||
      !ReplaceFileVia(path, ResolveInDir(program_dir_, kConvertWorkingFile), converted)) {
    prompter.Warn(path.string() + " を変換できませんでした。\n" + ErrorText(errno) +
                  "\nデータファイルは変更されていません。");
    return;
  }
  prompter.Inform(
      " 新VORN.DAT に変換しました。\n\n"
      "※　旧VORN.DAT は「VORN.BAK」という名で、保管されています。");
}

FileStamp Ledger::CurrentStamp() const {
  FileStamp stamp;
  struct stat st {};
  // stat follows links, so a linked data file is stamped by its target. For a missing file the
  // fields stay zero and `exists` false, which differs from the stamp of any existing file.
  if (::stat(DataFilePath().c_str(), &st) == 0) {
    // The 0 holds the place of the generation, which is filled in below whether or not the file
    // exists. Seconds are scaled to nanoseconds: 2 s and 5 ns give 2000000005.
    stamp = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
             static_cast<std::uint64_t>(st.st_size),
             static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, 0, true};
  }
  stamp.generation = lock_.Generation();
  return stamp;
}

FollowResult Ledger::FollowFile() {
  const FolderLock::Hold hold(lock_, LockMode::Shared);
  if (!Granted(hold)) return FollowResult::Failed;
  if (CurrentStamp() == stamp_) return FollowResult::Same;
  QuietPrompter quiet;
  // LoadLedger empties the records before it reads, so they are copied first. The copy is made
  // only when the stamp differs.
  std::vector<IdRecord> shown = records_;
  if (LoadLedger(quiet) != LoadResult::Loaded) {
    // Memory keeps what was last read; the next write tries again.
    const int error = errno;
    records_ = std::move(shown);
    RebuildIndex();
    load_failed_ = false;
    errno = error;
    return FollowResult::Failed;
  }
  // The hook runs inside the hold and, during a write, before that write has applied its own
  // change: a listener sees the records as the file has them.
  if (on_reloaded_.fn) on_reloaded_.fn();
  return FollowResult::Reloaded;
}

// `k` goes in as the index the caller knew and comes out as the one to write to. If another
// process deleted record 3, the record that was at 7 is now found at 6. Without a reload, or with
// an empty `id` as AppendRecord passes, `k` stays as it was.
bool Ledger::FollowForWrite(std::string_view id, int& k) {
  const std::string wanted(id);  // a reload replaces the record it views
  const FollowResult follow = FollowFile();
  if (follow == FollowResult::Failed) return false;
  if (follow == FollowResult::Reloaded && !wanted.empty()) {
    const auto found = FindById(wanted);
    if (!found) {
      // The flag sets this case apart from a file that could not be read, so DeleteRecord can show
      // a message of its own.
      record_gone_ = true;
      errno = ENOENT;
      return false;
    }
    k = *found;
  }
  return true;
}

bool Ledger::AppendRecord(const IdRecord& record) {
  if (!Writable()) return false;
  const FolderLock::Hold hold(lock_, LockMode::Exclusive);
  int unused = 0;
  // Following comes before the count is used, because a reload may change both the limit check and
  // the offset below.
  if (!Granted(hold) || !FollowForWrite({}, unused) || RecordCount() >= kMaxRecords || !SettleJournal()) {
    return false;
  }
  // With three records the new one goes to byte 222. The offset comes from the count, not the
  // file's length, so stray bytes at the end are written over.
  const auto offset = static_cast<std::uintmax_t>(RecordCount()) * kRecordSize;
  if (!WriteAtOffset(DataFilePath(), offset, record.ToBytes())) return false;
  Wrote();
  // Memory changes only once the file holds the record, so a failed write leaves nothing to undo.
  AppendInMemory(record);
  return true;
}

// `record` must not refer to an element of `records_`: push_back may move the elements, and the ID
// is read from it afterwards.
void Ledger::AppendInMemory(const IdRecord& record) {
  records_.push_back(record);
  // An ID already present keeps its entry, since the index names the lowest record. After the
  // push, RecordCount() is the new record's own 1-based index.
  if (!first_index_by_id_.Find(record.TrimmedId())) first_index_by_id_.Set(record.TrimmedId(), RecordCount());
}

void Ledger::SetRecord(int k, const IdRecord& record) {
  IdRecord& slot = records_[static_cast<size_t>(k - 1)];
  // Compared before the slot is overwritten. A new ID needs the whole index rebuilt: if "A" stands
  // in records 2 and 5 and record 2 is renamed, "A" must now lead to 5.
  const bool id_changed = slot.TrimmedId() != record.TrimmedId();
  slot = record;
  if (id_changed) RebuildIndex();
}

bool Ledger::WriteRecord(int k) {
  if (!Writable()) return false;
  // UpdateRecord already has an exclusive hold when it calls this, so holds of one lock must be
  // able to nest.
  const FolderLock::Hold hold(lock_, LockMode::Exclusive);
  if (!Granted(hold) || !SettleJournal()) return false;
  const auto offset = static_cast<std::uintmax_t>(k - 1) * kRecordSize;
  if (!WriteAtOffset(DataFilePath(), offset, Record(k).ToBytes())) return false;
  Wrote();
  return true;
}

bool Ledger::UpdateRecord(int k, const IdRecord& record) {
  record_gone_ = false;
  if (!Writable()) return false;
  const FolderLock::Hold hold(lock_, LockMode::Exclusive);
  if (!Granted(hold) || !FollowForWrite(Record(k).TrimmedId(), k)) return false;
  // A copy, not a reference: SetRecord overwrites the slot, and the old value is needed if the
  // write fails.
  const IdRecord before = Record(k);
  SetRecord(k, record);
  if (WriteRecord(k)) return true;
  SetRecord(k, before);  // memory keeps what the file holds
  return false;
}

bool Ledger::RewriteAll(const PlannedNotes& notes, NoteFailures& failures) {
  if (!Writable()) return false;
  const FolderLock::Hold hold(lock_, LockMode::Exclusive);
  // The caller changed memory under its own hold: a file changed meanwhile is refused, never
  // read over those changes.
  if (Granted(hold) && CurrentStamp() != stamp_) {
    errno = ESTALE;
    return false;
  }
  // Settling first matters here because this commit uses the same journal path as the notes still
  // waiting.
  if (!Granted(hold) || !SettleJournal() || !CommitWithNotes(CommitPaths(), SerializeAll(records_), notes, failures)) {
    return false;
  }
  Wrote();
  return true;
}

NoteCommit Ledger::CommitPaths() const {
  const auto data_file = DataFilePath();
  // The journal takes the data file's name, such as VORN.DAT.journal, and lies in the program
  // folder, so each data file there has its own.
  return {data_file, program_dir_ / (data_file.filename().string() + std::string(kJournalSuffix)),
          DetailFolder()};
}

std::optional<int> Ledger::FindExact(std::string_view id, std::string_view handle,
                                     std::string_view memo) const {
  id = text::Trim(id);
  handle = text::Trim(handle);
  memo = text::Trim(memo);
  // A scan, because the index knows only the first record of an ID: when records 2 and 5 share an
  // ID and only 5 has the wanted memo, the index would stop at 2.
  for (int k = 1; k <= RecordCount(); ++k) {
    const IdRecord& r = Record(k);
    if (r.TrimmedId() == id && r.TrimmedHandle() == handle && r.TrimmedMemo() == memo) return k;
  }
  return std::nullopt;
}

std::optional<int> Ledger::FindById(std::string_view id) const {
  return FindByTrimmedId(text::Trim(id));
}

void Ledger::Wrote() {
  // The count is raised before the stamp is taken. The other way round, the stamp would hold the
  // old count and the next FollowFile would take this process's own write for a foreign one.
  lock_.RaiseGeneration();
  stamp_ = CurrentStamp();
}

bool Ledger::SettleJournal() {
  const NoteCommit paths = CommitPaths();
  std::error_code ec;
  if (paths.detail_folder.empty() || !std::filesystem::exists(paths.journal, ec)) return true;
  NoteFailures failures;
  FinishJournal(paths, failures);
  // Failures that no journal keeps do not block the write, since trying again could not save them.
  if (failures.count == 0 || failures.waiting_in.empty()) return true;
  // EIO stands in when no system error was recorded, so the caller has a reason to show.
  errno = failures.error != 0 ? failures.error : EIO;
  return false;
}

void Ledger::RebuildIndex() {
  first_index_by_id_.Clear();
  first_index_by_id_.Reserve(records_.size());
  // Runs from the last record to the first so that the lowest index is set last and stays: for an
  // ID in records 2 and 5, the 5 is replaced by 2.
  for (int k = RecordCount(); k >= 1; --k) first_index_by_id_.Set(Record(k).TrimmedId(), k);
}

bool Ledger::DeleteRecord(int k, platform::Prompter& prompter, platform::UiHooks& ui) {
  record_gone_ = false;
  if (!Writable() || k < 1 || k > RecordCount()) return false;
  // A copy, because the view would point into a record that is about to go, and the ID is still
  // needed for the detail file.
  const std::string deleted_id(Record(k).TrimmedId());
  {
    platform::BusyScope busy(ui);
    const FolderLock::Hold hold(lock_, LockMode::Exclusive);
    const bool followed = Granted(hold) && FollowForWrite(deleted_id, k);
    if (record_gone_) {
      prompter.Warn(messages::RecordGone(text::Cp932ToUtf8(deleted_id), "データは削除されていません。"));
      return false;
    }
    // The shortened list is built aside and takes the place of `records_` only after the file is
    // replaced, so a failed write leaves memory without the deletion.
    std::vector<IdRecord> remaining;
    if (followed) {
      remaining = records_;
      remaining.erase(remaining.begin() + (k - 1));
    }
    if (!followed || !SettleJournal() ||
        !ReplaceFileVia(DataFilePath(), ResolveInDir(program_dir_, kDeleteWorkingFile),
                        SerializeAll(remaining))) {
      prompter.Warn(messages::NotWritten(DataFilePath(), ErrorText(errno), "データは削除されていません。"));
      return false;
    }
    Wrote();
    records_ = std::move(remaining);
    RebuildIndex();
  }
  // The lock and the busy state ended with the block above, so other processes do not wait while
  // the user considers the question. An ID that can name no detail file skips it.
  if (const auto detail = DetailFilePath(deleted_id)) {
    std::error_code ec;
    if (std::filesystem::exists(*detail, ec) &&
        prompter.AskYesNo("詳細データが存在します。\n詳細データも削除しますか？")) {
      const FolderLock::Hold hold(lock_, LockMode::Exclusive);
      // The record is already deleted; if the lock is refused now, the detail file stays and the
      // result is still true.
      if (hold) std::filesystem::remove(*detail, ec);
    }
  }
  return true;
}

bool Ledger::AppendNote(const std::filesystem::path& detail_file, std::string_view bytes) {
  // The data file is not touched, so there is no Wrote() here and the stamp stays valid.
  const FolderLock::Hold hold(lock_, LockMode::Exclusive);
  return Granted(hold) && AppendToFile(detail_file, bytes, FileRole::Inside);
}

std::optional<std::string> Ledger::DetailFileName(std::string_view id) const {
  id = text::Trim(id);
  // The length test mirrors DetailFolder(): without a folder there is no detail file, so
  // DetailFilePath never joins a name to an empty path.
  if (data_file_name_.size() <= 4 || !IsSafeDetailName(id)) return std::nullopt;
  const auto name = text::Cp932ToUtf8Exactly(id);
  if (!name) return std::nullopt;
  return *name + ".TXT";
}

std::optional<std::filesystem::path> Ledger::DetailFilePath(std::string_view id) const {
  const auto name = DetailFileName(id);
  if (!name) return std::nullopt;
  return ResolveInDir(DetailFolder(), *name);
}

bool RunDeleteCommand(Ledger& ledger, std::string_view id, std::string_view handle,
                      std::string_view memo, platform::Prompter& prompter, platform::UiHooks& ui) {
  if (ledger.RecordCount() == 0) {
    prompter.Inform(messages::NoData(ledger.DataFileName()));
    return false;
  }
  std::optional<int> k;
  {
    platform::BusyScope busy(ui);
    k = ledger.FindExact(id, handle, memo);
  }
  if (!k) {
    prompter.Warn("入力データと同じ内容のデータが存在しません。");
    return false;
  }
  // The index was found before this question. If another process changes the file while the box is
  // open, DeleteRecord notices by the stamp and looks the record up again by its ID.
  if (!prompter.AskYesNo("データを削除します。よろしいですか？")) return false;
  return ledger.DeleteRecord(*k, prompter, ui);
}

bool CheckShownDataExist(const Ledger& ledger, ExistenceCheck mode, std::string_view id,
                         std::string_view handle, std::string_view memo,
                         platform::Prompter& prompter) {
  // Looks only at the records in memory and does not follow the file, so the answer is as recent
  // as the last load or reload.
  if (ledger.RecordCount() > 0 && ledger.FindExact(id, handle, memo)) return true;
  std::string text = ledger.DataFileName() + " に該当データが存在しません\n";
  text += mode == ExistenceCheck::DetailWindow
              ? "詳細ウインドウは、データファイルに存在するデータのみ使用する事ができます。\n"
                "データ登録をしてからご使用ください。"
              : "「DATEデータの修正」は、データファイルに存在するデータの修正をする機能です。\n"
                "修正したいデータを表示の上、ご使用ください。";
  prompter.Warn(text);
  return false;
}

}  // namespace vorn::ledger
