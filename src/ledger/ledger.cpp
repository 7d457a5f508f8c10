#include "ledger/ledger.h"

#include <algorithm>
#include <cerrno>

#include "ledger/file_io.h"
#include "ledger/program_dir.h"
#include "ledger/settings_keys.h"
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
constexpr int kOldRecordSize = 55;
constexpr int kListLimit = 2000;

// A trimmed ID that is safe as a file name inside the detail folder.
bool IsSafeDetailName(std::string_view id) {
  if (id.empty() || text::ContainsBlank(id) || id.find("..") != std::string_view::npos) return false;
  return std::none_of(id.begin(), id.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || b < 0x20 || b == 0x7F;
  });
}

// The files of the program folder that are replaced through a temporary file.
bool IsRewrittenFile(std::string_view name) {
  auto ends_with = [&](std::string_view suffix) {
    return name.size() > suffix.size() &&
           text::EqualsIgnoringAsciiCase(name.substr(name.size() - suffix.size()), suffix);
  };
  return ends_with(".dat") || ends_with(kJournalSuffix) ||
         text::EqualsIgnoringAsciiCase(name, kSettingsFileName) || text::EqualsIgnoringAsciiCase(name, kBackupFile);
}

// Temporary files of an atomic rewrite that a killed run left behind.
void RemoveLeftoverTempFiles(const std::filesystem::path& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const auto target = TempFileTarget(entry.path().filename().string());
    if (target && IsRewrittenFile(*target) && entry.is_regular_file(ec) && !entry.is_symlink(ec)) {
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

std::string SerializeAll(const std::vector<IdRecord>& records) {
  std::string bytes;
  bytes.reserve(records.size() * kRecordSize);
  for (const auto& r : records) bytes += r.ToBytes();
  return bytes;
}

// Keeps an existing backup under the first free numbered name before it is replaced; false
// when it could not be moved, so that it is not written over.
bool KeepExistingBackup(const std::filesystem::path& backup) {
  std::error_code ec;
  if (!std::filesystem::exists(backup, ec)) return true;
  for (int n = 1;; ++n) {
    auto numbered = backup;
    numbered += "." + std::to_string(n);
    if (!std::filesystem::exists(numbered, ec)) return RenameFile(backup, numbered);
  }
}

}  // namespace

namespace messages {

std::string LedgerFull(std::string_view name) {
  return std::string(name) +
         " のデータ数が上限に達しています。\n別のデータファイルを作成して、そちらでご利用ください。";
}

std::string CannotCreate(const std::filesystem::path& path, std::string_view reason) {
  return path.string() + " を作成できません。\n" + std::string(reason);
}

std::string CannotRead(const std::filesystem::path& path, std::string_view reason) {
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

}  // namespace messages

Ledger::Ledger(std::filesystem::path program_dir, std::string data_file_name)
    : program_dir_(std::move(program_dir)), data_file_name_(std::move(data_file_name)) {}

std::filesystem::path Ledger::DataFilePath() const {
  return ResolveInDir(program_dir_, data_file_name_);
}

std::filesystem::path Ledger::DetailFolder() const {
  if (data_file_name_.size() <= 4) return {};
  return ResolveInDir(program_dir_, data_file_name_.substr(0, data_file_name_.size() - 4));
}

LoadResult Ledger::Open(platform::Prompter& prompter, platform::UiHooks& ui) {
  platform::BusyScope busy(ui);
  if (!IsSafeDataFileName(data_file_name_)) {
    prompter.Warn(messages::UnsafeDataFileName(data_file_name_));
    data_file_name_ = kDefaultDataFileName;
  }
  RemoveLeftoverTempFiles(program_dir_);
  if (text::EqualsIgnoringAsciiCase(data_file_name_, kDefaultDataFileName)) ConvertOldFormat(prompter);
  CreateDetailFolder();
  FinishInterruptedRegistration(prompter);
  return LoadLedger(prompter);
}

void Ledger::CreateDetailFolder() const {
  if (const auto folder = DetailFolder(); !folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directory(folder, ec);
  }
}

void Ledger::FinishInterruptedRegistration(platform::Prompter& prompter) {
  if (DetailFolder().empty()) return;
  NoteFailures failures;
  FinishJournal(CommitPaths(), failures);
  if (failures.count > 0) prompter.Warn(messages::NotesNotWritten(failures.count, failures.first));
}

LoadResult Ledger::LoadLedger(platform::Prompter& prompter) {
  records_.clear();
  first_index_by_id_.Clear();
  load_failed_ = false;
  const auto path = DataFilePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (!AppendToFile(path, {}, FileRole::Store)) {
      prompter.Warn(messages::CannotCreate(path, ErrorText(errno)));
      load_failed_ = true;
      return LoadResult::Failed;
    }
  }
  const auto bytes = ReadWholeFile(path);
  if (!bytes) {
    prompter.Warn(messages::CannotRead(path, ErrorText(errno)));
    load_failed_ = true;
    return LoadResult::Failed;
  }
  const size_t count = bytes->size() / kRecordSize;
  if (count > static_cast<size_t>(kMaxRecords)) {
    prompter.Stop(messages::TooManyRecords(data_file_name_));
    load_failed_ = true;
    return LoadResult::TooManyRecords;
  }
  if (const size_t stray = bytes->size() % kRecordSize; stray != 0) {
    prompter.Warn(data_file_name_ + " の末尾に " + std::to_string(stray) +
                  " バイトの不完全なデータがあります。\nこの部分は読み込まず、次の登録で上書きされます。");
  }
  records_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    records_.push_back(IdRecord::FromBytes(std::string_view(*bytes).substr(i * kRecordSize, kRecordSize)));
  }
  RebuildIndex();
  return LoadResult::Loaded;
}

void Ledger::ConvertOldFormat(platform::Prompter& prompter) {
  const auto path = DataFilePath();
  const auto bytes = ReadWholeFile(path);
  if (!bytes || bytes->empty()) return;
  const IdRecord first = IdRecord::FromBytes(std::string_view(*bytes).substr(0, kRecordSize));
  const std::string_view date = first.Date();
  if (text::ColumnIs(date, 5, '-') && text::ColumnIs(date, 14, ':') && text::ColumnIs(date, 17, ':')) {
    return;
  }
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
    const std::string_view old = std::string_view(*bytes).substr(i * kOldRecordSize, kOldRecordSize);
    converted += IdRecord::Make(text::Trim(old.substr(0, 8)), text::Trim(old.substr(8, 20)),
                                text::Trim(old.substr(28, 26)), text::Trim(old.substr(54, 1)),
                                text::kBlankDateStamp)
                     .ToBytes();
  }
  // The old file is kept as the backup before the new one takes its name, so no step of
  // the conversion can leave the folder without the ledger.
  const auto backup = ResolveInDir(program_dir_, kBackupFile);
  if (!KeepExistingBackup(backup) || !ReplaceFileAtomically(backup, *bytes, FileRole::Working) ||
      !ReplaceFileVia(path, ResolveInDir(program_dir_, kConvertWorkingFile), converted)) {
    prompter.Warn(path.string() + " を変換できませんでした。\nデータファイルは変更されていません。");
    return;
  }
  prompter.Inform(
      " 新VORN.DAT に変換しました。\n\n"
      "※　旧VORN.DAT は「VORN.BAK」という名で、保管されています。");
}

bool Ledger::AppendRecord(const IdRecord& record) {
  if (!Writable() || RecordCount() >= kMaxRecords) return false;
  const auto offset = static_cast<std::uintmax_t>(RecordCount()) * kRecordSize;
  if (!WriteAtOffset(DataFilePath(), offset, record.ToBytes())) return false;
  AppendInMemory(record);
  return true;
}

void Ledger::AppendInMemory(const IdRecord& record) {
  records_.push_back(record);
  if (!first_index_by_id_.Find(record.TrimmedId())) first_index_by_id_.Set(record.TrimmedId(), RecordCount());
}

void Ledger::SetRecord(int k, const IdRecord& record) {
  IdRecord& slot = records_[static_cast<size_t>(k - 1)];
  const bool id_changed = slot.TrimmedId() != record.TrimmedId();
  slot = record;
  if (id_changed) RebuildIndex();
}

bool Ledger::WriteRecord(int k) {
  if (!Writable()) return false;
  const auto offset = static_cast<std::uintmax_t>(k - 1) * kRecordSize;
  return WriteAtOffset(DataFilePath(), offset, Record(k).ToBytes());
}

bool Ledger::UpdateRecord(int k, const IdRecord& record) {
  const IdRecord before = Record(k);
  SetRecord(k, record);
  if (WriteRecord(k)) return true;
  SetRecord(k, before);  // memory keeps what the file holds
  return false;
}

bool Ledger::RewriteAll(const PlannedNotes& notes, NoteFailures& failures) {
  return Writable() && CommitWithNotes(CommitPaths(), SerializeAll(records_), notes, failures);
}

NoteCommit Ledger::CommitPaths() const {
  const auto data_file = DataFilePath();
  return {data_file, program_dir_ / (data_file.filename().string() + std::string(kJournalSuffix)),
          DetailFolder()};
}

std::optional<int> Ledger::FindExact(std::string_view id, std::string_view handle,
                                     std::string_view memo) const {
  id = text::Trim(id);
  handle = text::Trim(handle);
  memo = text::Trim(memo);
  for (int k = 1; k <= RecordCount(); ++k) {
    const IdRecord& r = Record(k);
    if (r.TrimmedId() == id && r.TrimmedHandle() == handle && r.TrimmedMemo() == memo) return k;
  }
  return std::nullopt;
}

std::optional<int> Ledger::FindById(std::string_view id) const {
  const auto k = first_index_by_id_.Find(text::Trim(id));
  if (!k) return std::nullopt;
  return static_cast<int>(*k);
}

void Ledger::RebuildIndex() {
  first_index_by_id_.Clear();
  first_index_by_id_.Reserve(records_.size());
  for (int k = RecordCount(); k >= 1; --k) first_index_by_id_.Set(Record(k).TrimmedId(), k);
}

bool Ledger::DeleteRecord(int k, platform::Prompter& prompter, platform::UiHooks& ui) {
  if (!Writable() || k < 1 || k > RecordCount()) return false;
  const std::string deleted_id(Record(k).TrimmedId());
  {
    platform::BusyScope busy(ui);
    std::vector<IdRecord> remaining = records_;
    remaining.erase(remaining.begin() + (k - 1));
    if (!ReplaceFileVia(DataFilePath(), ResolveInDir(program_dir_, kDeleteWorkingFile),
                        SerializeAll(remaining))) {
      prompter.Warn(DataFilePath().string() + " に書き込めません。\n" + ErrorText(errno) +
                    "\nデータは削除されていません。");
      return false;
    }
    records_ = std::move(remaining);
    RebuildIndex();
  }
  if (const auto detail = DetailFilePath(deleted_id)) {
    std::error_code ec;
    if (std::filesystem::exists(*detail, ec) &&
        prompter.AskYesNo("詳細データが存在します。\n詳細データも削除しますか？")) {
      std::filesystem::remove(*detail, ec);
    }
  }
  return true;
}

std::optional<std::string> Ledger::DetailFileName(std::string_view id) const {
  id = text::Trim(id);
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
  if (!prompter.AskYesNo("データを削除します。よろしいですか？")) return false;
  return ledger.DeleteRecord(*k, prompter, ui);
}

bool CheckShownDataExist(const Ledger& ledger, ExistenceCheck mode, std::string_view id,
                         std::string_view handle, std::string_view memo,
                         platform::Prompter& prompter) {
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
