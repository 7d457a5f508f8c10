#include "tools/bulk_registration.h"


#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <utility>

#include "capture/capture_line.h"
#include "capture/capture_state.h"
#include "capture/capture_texts.h"
#include "ledger/file_io.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::tools {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

using capture::CapturedHandle;
using capture::CapturedId;
using capture::CapturedLabel;

// The date and time of a captured entry as they stand.
std::string_view CapturedDateTime(std::string_view line) { return text::Columns(line, 38, 56); }

const std::string& NotRegisteredMark() { return capture::Texts().not_in_ledger; }

// "■" in columns 1-2 (the mark without its blank).
bool StartsWithNotRegistered(std::string_view line) {
  const std::string& mark = NotRegisteredMark();
  return line.starts_with(std::string_view(mark).substr(0, mark.size() - 1));
}

bool PartPresent(std::string_view s, int from, int to) {
  return !text::Trim(text::Columns(s, from, to)).empty();
}

// The year, month and day of a "yyyy-mm-dd..." text as one number, when it is a calendar date.
std::optional<int> CalendarDay(std::string_view date) {
  auto number = [&](int from, int to) -> std::optional<int> {
    const std::string_view part = text::Columns(date, from, to);
    if (part.size() != static_cast<size_t>(to - from + 1)) return std::nullopt;
    int value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    return value;
  };
  const auto y = number(1, 4);
  const auto m = number(6, 7);
  const auto d = number(9, 10);
  if (!y || !m || !d || !text::ColumnIs(date, 5, '-') || !text::ColumnIs(date, 8, '-')) {
    return std::nullopt;
  }
  if (*d < 1 || *d > text::DaysInMonth(*y, *m)) return std::nullopt;
  return (*y * 100 + *m) * 100 + *d;
}

// A date as a record stores it: a text without the date-stamp shape becomes the blank
// stamp, so that the old-format check at start never mistakes a current ledger.
std::string RecordDate(std::string_view date) {
  ledger::IdRecord record;
  record.SetDate(date);
  return std::string(record.Date());
}

// n / 100 rounded to the nearest whole number, a half to the even neighbour.
int MeterStep(int n) {
  const int q = n / 100;
  const int r = n % 100;
  if (r > 50 || (r == 50 && q % 2 == 1)) return q + 1;
  return q;
}

// An ID as a message shows it: control bytes as "?".
std::string PrintableId(std::string_view id) {
  std::string shown(text::Trim(id));
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return "ID " + text::Cp932ToUtf8(shown);
}

std::optional<std::string> FileTimeStamp(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return text::DateStamp(text::ToLocal(st.st_mtime));
}

// One run of the registration over the list.
class Registration {
 public:
  Registration(RegisterMode mode, RegistrationRun& run) : mode_(mode), run_(run) {}

  RegistrationResult Run();

 private:
  enum class LineOutcome { Next, Stop };

  bool TakeRunDate();
  void WalkLines();
  bool Taken(int i, std::string_view line) const;
  LineOutcome Process(int i);
  LineOutcome AddNew(int i, const std::string& line);
  LineOutcome MergeKnown(int i, int k, const std::string& line);
  void MergeInto(ledger::IdRecord& record, const std::string& line);
  ledger::IdRecord NewRecord(const std::string& line) const;
  std::string NewDate(const std::string& line) const;
  std::string GroupDigit() const { return std::to_string(run_.rules.LogListGpNo); }
  void DetailStep(int i, std::string_view line_id);
  void AppendDetail(std::string_view id, std::string_view text);
  const std::optional<std::filesystem::path>& DetailPath(std::string_view id);
  void ReplaceLine(int i, std::string line);
  void Save();
  void Report();

  RegisterMode mode_;
  RegistrationRun& run_;
  std::string run_date_;
  bool idpick_details_ = false;
  RegistrationResult result_;
  std::vector<std::pair<int, std::string>> changed_lines_;  // originals, to undo a failed save
  ledger::PlannedNotes notes_;      // written with the data file, as one unit
  ledger::NoteFailures unwritten_;  // notes without a detail file, then those that failed
  std::string save_error_;          // why the data file could not be written
  // Each ID's detail file name inside the detail folder, made once per run.
  std::unordered_map<std::string, std::optional<std::filesystem::path>> detail_paths_;
};

RegistrationResult Registration::Run() {
  if (run_.prompter.Message(registration_messages::Question(mode_), Icon::Information,
                            Buttons::OkCancel) != Answer::Ok ||
      !TakeRunDate()) {
    return result_;
  }
  // One unit from the first look-up to the rewrite: no other process changes the ledger in
  // between, and the run starts from what the file holds now.
  std::optional<ledger::FolderLock::Hold> hold;
  hold.emplace(run_.ledger.Lock(), ledger::LockMode::Exclusive);
  if (!*hold) {
    run_.prompter.Stop(run_.ledger.Lock().RefusalMessage(*hold));
    return result_;
  }
  run_.ledger.FollowFile();
  const int before = run_.ledger.RecordCount();
  idpick_details_ = CaptionIsIdPick(run_.source_caption) && run_.rules.LogListIdpickOpt != 0;

  run_.ui.BeginBusy();
  run_.meter.Show(MeterColor::Red);
  run_.windows.SetEnabled(RunWindow::Main, false);
  run_.windows.SetEnabled(RunWindow::CaptureList, false);
  if (run_.windows.IsOpen(RunWindow::DataList)) run_.windows.SetEnabled(RunWindow::DataList, false);
  WalkLines();
  result_.outcome = RegistrationResult::Outcome::Finished;
  Save();
  hold.reset();  // the end report waits for the user, not the other processes
  run_.meter.Close();
  run_.ui.EndBusy();
  result_.added = run_.ledger.RecordCount() - before;

  if (run_.top_window_on) LeaveTopmostBand(run_.windows);
  Report();
  if (run_.top_window_on) ReturnToTopmostBand(run_.windows);
  EnableRunWindows(run_.windows);
  return result_;
}

// runDate, once per run: now, or the source file's time stamp; a run that takes each line's
// own date has none. A source that is gone stops the run before anything changes.
bool Registration::TakeRunDate() {
  if (run_.rules.LogListDateSave == 1) return true;
  if (run_.rules.LogListDateSave != 2) {
    run_date_ = text::DateStamp(run_.clock.Now());
    return true;
  }
  const auto source = SourcePathFromCaption(run_.source_caption);
  const auto stamp = FileTimeStamp(source);
  if (!stamp) {
    run_.prompter.Warn(registration_messages::SourceMissing(source));
    result_.outcome = RegistrationResult::Outcome::SourceMissing;
    return false;
  }
  run_date_ = *stamp;
  return true;
}

// Every line in list order, the meter moving in whole percents; a stop (Cancel at an
// overwrite question, a full ledger) ends the walk without the final 100.
void Registration::WalkLines() {
  const int n = run_.list.Count();
  const int step = MeterStep(n);
  int next = step;
  int percent = 0;
  for (int i = 0; i < n; ++i) {
    run_.ui.PumpEvents();
    if (Process(i) == LineOutcome::Stop) return;
    if (i > next) {
      run_.meter.SetPercent(percent);
      next += step;
      if (percent < 100) ++percent;
    }
  }
  run_.meter.SetPercent(100);
}

bool Registration::Taken(int i, std::string_view line) const {
  if (CapturedHandle(line).empty()) return false;
  switch (mode_) {
    case RegisterMode::All: return true;
    case RegisterMode::Unregistered: return StartsWithNotRegistered(line);
    case RegisterMode::Selected: return run_.is_selected && run_.is_selected(i);
  }
  return false;
}

Registration::LineOutcome Registration::Process(int i) {
  if (!Taken(i, run_.list.Line(i))) return LineOutcome::Next;
  // The mark is cleared before the line is processed.
  std::string line = "   " + std::string(text::ColumnsFrom(run_.list.Line(i), 4));
  ReplaceLine(i, line);
  // A "■" line is by definition not in the ledger: mode 1 never searches.
  if (mode_ != RegisterMode::Unregistered) {
    if (const auto k = run_.ledger.FindById(CapturedId(line))) return MergeKnown(i, *k, line);
  }
  return AddNew(i, line);
}

Registration::LineOutcome Registration::AddNew(int i, const std::string& line) {
  if (run_.ledger.RecordCount() >= ledger::kMaxRecords) {
    run_.prompter.Message(ledger::messages::LedgerFull(run_.ledger.DataFileName()), Icon::Warning,
                          Buttons::Ok);
    ReplaceLine(i, NotRegisteredMark() + std::string(text::Columns(line, 4, 83)));
    return LineOutcome::Stop;
  }
  run_.ledger.AppendInMemory(NewRecord(line));
  DetailStep(i, CapturedId(line));
  return LineOutcome::Next;
}

Registration::LineOutcome Registration::MergeKnown(int i, int k, const std::string& line) {
  if (run_.rules.LogListInfo == -1) {
    const Answer answer = run_.prompter.Message(
        registration_messages::OverwriteQuestion(run_.ledger.Record(k)), Icon::Question,
        Buttons::YesNoCancel);
    if (answer == Answer::Cancel) return LineOutcome::Stop;
    if (answer == Answer::No) {
      DetailStep(i, CapturedId(line));
      return LineOutcome::Next;
    }
  }
  if (run_.rules.LogListOverWrite != -1) {
    ledger::IdRecord record = run_.ledger.Record(k);
    MergeInto(record, line);
    run_.ledger.SetRecord(k, record);
  }
  DetailStep(i, CapturedId(line));
  return LineOutcome::Next;
}

void Registration::MergeInto(ledger::IdRecord& record, const std::string& line) {
  const auto& rules = run_.rules;
  const std::string_view line_id = CapturedId(line);
  if (rules.LogListHandle != 0) {
    // Move-to-detail mode: the old handle survives as a line of the detail file.
    if (rules.LogListHanOpt == 0 && record.TrimmedHandle() != CapturedHandle(line) &&
        !text::ContainsBlank(line_id)) {
      AppendDetail(record.TrimmedId(), record.TrimmedHandle());
    }
    record.SetHandle(CapturedHandle(line));
  }
  if (rules.LogListMemo != 0 && (rules.LogListMemoOpt == -1 || record.TrimmedMemo().empty())) {
    record.SetMemo(CapturedLabel(line));
  }
  if (rules.LogListGp != 0) record.SetGroup(GroupDigit());
  if (rules.LogListDate != 0) {
    const std::string new_date = NewDate(line);
    if (rules.LogListDateOpt == -1 || OlderDateReplaces(record.Date(), new_date, line)) {
      record.SetDate(new_date);
    }
  }
}

ledger::IdRecord Registration::NewRecord(const std::string& line) const {
  const std::string_view memo = run_.rules.LogListMemoSave == -1 ? "" : CapturedLabel(line);
  return ledger::IdRecord::Make(CapturedId(line), CapturedHandle(line), memo, GroupDigit(), NewDate(line));
}

std::string Registration::NewDate(const std::string& line) const {
  return run_.rules.LogListDateSave == 1 ? RecordDate(CapturedDateTime(line)) : run_date_;
}

void Registration::DetailStep(int i, std::string_view line_id) {
  if (!idpick_details_ || text::ContainsBlank(line_id)) return;
  // Slot i + 1 belongs to line i; a list without that slot has no text for it.
  if (static_cast<size_t>(i) >= run_.pick_memos.size()) return;
  AppendDetail(line_id, run_.pick_memos[static_cast<size_t>(i)]);
}

const std::optional<std::filesystem::path>& Registration::DetailPath(std::string_view id) {
  const std::string key(text::Trim(id));
  auto it = detail_paths_.find(key);
  if (it == detail_paths_.end()) it = detail_paths_.emplace(key, run_.ledger.DetailFileName(key)).first;
  return it->second;
}

void Registration::AppendDetail(std::string_view id, std::string_view text) {
  const auto& path = DetailPath(id);
  if (!path) {
    unwritten_.Add(1, PrintableId(id));
    return;
  }
  std::string bytes(text);
  bytes += "\r\n";
  notes_.Add(*path, bytes);
}

void Registration::ReplaceLine(int i, std::string line) {
  changed_lines_.emplace_back(i, run_.list.Line(i));
  run_.list.Replace(i, std::move(line));
}

// The whole ledger goes to the data file at once, with the run's detail notes. When that
// fails the run is undone in memory too (the ledger read back, the list lines as they were),
// so what the user sees is what the files hold.
void Registration::Save() {
  if (run_.ledger.RecordCount() == 0 && notes_.empty()) return;
  if (run_.ledger.RewriteAll(notes_, unwritten_)) {
    result_.detail_failures = unwritten_.count;
    return;
  }
  result_.outcome = RegistrationResult::Outcome::SaveFailed;
  save_error_ = ledger::ErrorText(errno);
  run_.ledger.LoadLedger(run_.prompter);
  for (auto it = changed_lines_.rbegin(); it != changed_lines_.rend(); ++it) {
    run_.list.Replace(it->first, std::move(it->second));
  }
}

void Registration::Report() {
  if (result_.detail_failures > 0) {
    run_.prompter.Warn(ledger::messages::NotesNotWritten(unwritten_));
  }
  if (result_.outcome == RegistrationResult::Outcome::SaveFailed) {
    run_.prompter.Stop(registration_messages::SaveFailed(run_.ledger.DataFilePath(), save_error_));
    return;
  }
  const std::string report = registration_messages::EndReport(result_.added);
  if (run_.show_report) {
    run_.show_report(report);
  } else {
    run_.prompter.Inform(report);
  }
}

}  // namespace

void LeaveTopmostBand(RunWindows& windows) {
  windows.SetTopmost(RunWindow::Main, false);
  windows.SetTopmost(RunWindow::CaptureList, false);
  if (windows.IsOpen(RunWindow::DataList)) windows.SetTopmost(RunWindow::DataList, false);
}

void ReturnToTopmostBand(RunWindows& windows) {
  if (windows.IsOpen(RunWindow::DataList)) windows.SetTopmost(RunWindow::DataList, true);
  windows.SetTopmost(RunWindow::Main, true);
  if (windows.IsOpen(RunWindow::CaptureList)) windows.SetTopmost(RunWindow::CaptureList, true);
}

void EnableRunWindows(RunWindows& windows) {
  windows.SetEnabled(RunWindow::Main, true);
  if (windows.IsOpen(RunWindow::CaptureList)) windows.SetEnabled(RunWindow::CaptureList, true);
  if (windows.IsOpen(RunWindow::DataList)) windows.SetEnabled(RunWindow::DataList, true);
}

bool CaptionIsIdPick(std::string_view caption) { return caption.starts_with(kIdPickCaptionMark); }

std::string SourceCaptionFor(int mode, std::string_view path) {
  if (mode == capture::call_mode::kIdPick) return std::string(kIdPickCaptionMark) + " " + std::string(path);
  if (mode == capture::call_mode::kDataFile) return std::string(kDataFileCaptionMark) + " " + std::string(path);
  return std::string(path);
}

std::filesystem::path SourcePathFromCaption(std::string_view caption) {
  std::string_view path = caption;
  if (caption.find(kIdPickCaptionMark) != std::string_view::npos) {
    path = caption.substr(std::min(caption.size(), kIdPickCaptionMark.size()));
  } else if (caption.find(kDataFileCaptionMark) != std::string_view::npos) {
    path = caption.substr(std::min(caption.size(), kDataFileCaptionMark.size()));
  }
  return std::filesystem::path(std::string(text::Trim(path)));
}

RegistrationResult register_captured(RegisterMode mode, RegistrationRun& run) {
  return Registration(mode, run).Run();
}

bool OlderDateReplaces(std::string_view stored, std::string_view new_date, std::string_view line) {
  const bool stored_complete =
      PartPresent(stored, 1, 4) && PartPresent(stored, 6, 7) && PartPresent(stored, 9, 10);
  if (!stored_complete) return true;
  const bool line_complete =
      PartPresent(line, 38, 41) && PartPresent(line, 43, 44) && PartPresent(line, 46, 47);
  if (!line_complete) return false;
  // A date that is no calendar date is not comparable and stays.
  const auto old_day = CalendarDay(stored);
  const auto new_day = CalendarDay(new_date);
  return old_day && new_day && *old_day > *new_day;
}

namespace registration_messages {

std::string Question(RegisterMode mode) {
  static constexpr std::string_view kQuestions[] = {
      "取込された全データの登録処理を行います。",
      "未登録データ（■ﾏｰｸﾃﾞｰﾀ）の登録処理を行います。",
      "選択されているデータの登録処理を行います。",
  };
  return std::string(kQuestions[static_cast<int>(mode)]) +
         "\nハンドルが無いデータについては、無視します。";
}

std::string OverwriteQuestion(const ledger::IdRecord& record) {
  return text::Cp932ToUtf8(record.TrimmedId()) + " " + text::Cp932ToUtf8(record.TrimmedHandle()) +
         "\n上記データと同じＩＤが取得データ中にありました。\n設定にそって上書きしますか？";
}

std::string EndReport(int added) {
  return "登録処理を終了しました。\n新規データは " + std::to_string(added) + " 件でした。";
}

std::string SourceMissing(const std::filesystem::path& path) {
  return path.string() +
         " が見つからないため、ﾌｧｲﾙのタイムスタンプを取得できません。\n"
         "登録処理は行いませんでした。";
}

std::string SaveFailed(const std::filesystem::path& data_file, std::string_view reason) {
  return data_file.string() +
         " に書き込めませんでした。\n"
         "今回の登録内容は保存されていません。取込リストは登録前の状態に戻しました。\n" +
         std::string(reason);
}

}  // namespace registration_messages
}  // namespace vorn::tools
