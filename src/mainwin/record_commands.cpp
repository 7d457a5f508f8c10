/*
 * Runs the record commands on the edit strip: look-up, registration, update, deletion, memo
 * search, date correction and the detail text. The strip is the working state: a look-up writes a
 * record into its fields, and later steps read ID, handle, memo and group back from there, so what
 * is shown is what gets stored. LookUp is the hub: Search and HandOver enter it, and through
 * AfterShown or ReportNewId it may go on to Register, which either appends a record or calls
 * UpdateExisting.
 */
#include "mainwin/record_commands.h"

#include <cerrno>

#include "ledger/detail_text.h"
#include "ledger/file_io.h"
#include "ledger/ledger.h"
#include "ledger/marks.h"
#include "mainwin/change_report.h"
#include "mainwin/date_display.h"
#include "mainwin/field_clear.h"
#include "mainwin/handle_copy_state.h"
#include "text/byte_text.h"
#include "text/cp932.h"
#include "text/date_text.h"

namespace vorn::mainwin {
namespace {

constexpr std::string_view kIsThisTheRecord =
    "表示データでよろしいですか？\n「いいえ」ボタンを押すと、引き続き検索します。";
constexpr std::string_view kNoFurtherHit = "該当するデータはこれ以上見あたりません。";
constexpr std::string_view kNoIdData = "入力ＩＤのデータはありません";
constexpr std::string_view kNoHandleData = "入力ハンドルのデータはありません";
constexpr std::string_view kNewId = "新規ＩＤです。";
constexpr std::string_view kNewIdRegister = "新規ＩＤです。\n登録しますか？";
constexpr std::string_view kWritePickMemo =
    "IDPICKの各種データを、詳細データに書き出しますか？\n"
    "既に詳細データが存在している場合は、後ろに付け加える形で保存されます。";
constexpr std::string_view kBlankIdNoDetail = "空白字が含まれているＩＤデータの為、詳細データを使用できません。";
constexpr std::string_view kBlankIdNoPickMemo =
    "空白字が含まれているＩＤデータの為、詳細データへの書き出しは出来ません。";
constexpr std::string_view kSameData =
    "既に同じ内容のデータが登録されています。\nDATEデータを現在の日時に更新しますか？";
constexpr std::string_view kUpdateQuestion =
    "\n\n既に同じＩＤのデータが存在します。\nデータを上記の通りに更新しますか？";
constexpr std::string_view kNoMemoHit = "該当するデータは見あたりません。";
constexpr std::string_view kNoDateShown = "DATEデータが表示されていません。";
constexpr std::string_view kDetailTooLarge = "サイズが大きすぎて、詳細データが読み込めません。\n";
constexpr std::string_view kDetailTooLargeAdvice = " をエディタ等を使って、サイズを小さくしてください。";

std::string Trimmed(std::string_view s) { return std::string(text::Trim(s)); }

// Called right after the failed write, while errno still tells why.
std::string WriteFailed(const ledger::Ledger& ledger, std::string_view what_did_not_happen) {
  return ledger::messages::NotWritten(ledger.DataFilePath(), ledger::ErrorText(errno), what_did_not_happen);
}

}  // namespace

// The hourglass of one command; it is taken away while a box asks the user.
class RecordCommands::Hourglass {
 public:
  explicit Hourglass(platform::UiHooks& ui) : ui_(ui) { On(); }
  ~Hourglass() { Off(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

  // The flag keeps BeginBusy and EndBusy paired: On and Off may be repeated, and the destructor
  // ends nothing when the hourglass is already off.
  void On() {
    if (!on_) ui_.BeginBusy();
    on_ = true;
  }
  void Off() {
    if (on_) ui_.EndBusy();
    on_ = false;
  }

 private:
  platform::UiHooks& ui_;
  bool on_ = false;
};

RecordCommands::RecordCommands(EditStrip& strip, CaptureListAccess& capture_list,
                               tools::AppState& state, platform::Prompter& prompter,
                               platform::UiHooks& ui, RecordDialogs dialogs)
    : strip_(strip),
      capture_list_(capture_list),
      state_(state),
      prompter_(prompter),
      ui_(ui),
      dialogs_(std::move(dialogs)) {}

void RecordCommands::Search() {
  // The destructor clears the flag on every way out of LookUp, an exception included. While it is
  // set, LookUp may search by handle, and HandOver places an entry without starting a second
  // look-up.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{search_button_mode_};
  search_button_mode_ = true;
  LookUp();
}

void RecordCommands::HandOver(LookUpSource source, std::string_view id,
                              std::string_view handle) {
  ClearFields(strip_, kClearAll);
  if (!handle.empty()) strip_.SetHandleText(handle);
  // The fields have been cleared by now, so an empty or refused ID leaves at most the handed-over
  // handle in the strip.
  if (id.empty() || !strip_.PlaceHandedOverId(id)) return;
  // While the search command asks its questions, the entry is only placed.
  if (search_button_mode_) return;
  LookUp({source, !handle.empty()});
}

void RecordCommands::LookUp(LookUpMode mode) {
  Hourglass glass(ui_);
  const ledger::Ledger& ledger = state_.ledger;
  if (ledger.RecordCount() == 0) {
    glass.Off();
    if (mode.source == LookUpSource::CaptureList) {
      ReportNewId(mode);
      return;
    }
    prompter_.Inform(ledger.DataFileName() + " にはデータがありません");
    strip_.FocusId();
    strip_.SetDetailViewText("");
    return;
  }

  const bool id_given = !strip_.IdText().empty();
  const bool handle_given = !strip_.HandleText().empty();
  // The handle decides the kind of search, and it counts only for the search command. With ID
  // "ABC" and no handle the ID is looked up; with a handle as well, the handles are searched and
  // the ID is not used as a key. A look-up from elsewhere goes by ID even when a handle is shown.
  if (!search_button_mode_ || !handle_given) {
    if (const auto k = ledger.FindById(strip_.IdText())) {
      ShowRecord(*k, /*with_id=*/false);
      AfterShown(glass, mode);
      return;
    }
  } else {
    // Has to be a copy, because ShowRecord overwrites the handle field with each hit.
    const std::string key = Trimmed(strip_.HandleText());
    const Walk walk = StepThroughHits(
        [&key](const ledger::IdRecord& r) { return text::ContainsText(r.TrimmedHandle(), key); },
        glass);
    // Without a single hit the walk falls through to the messages below, whereas declined hits end
    // here with their own message.
    if (walk == Walk::Taken) return;
    if (walk == Walk::AllDeclined) {
      glass.Off();
      prompter_.Inform(kNoFurtherHit);
      ClearFields(strip_, kClearAll);
      strip_.FocusId();
      return;
    }
  }

  glass.Off();
  if (search_button_mode_ && id_given && !handle_given) {
    prompter_.Inform(kNoIdData);
    strip_.FocusId();
    strip_.SetDetailViewText("");
    return;
  }
  if (search_button_mode_ && handle_given && !id_given) {
    prompter_.Inform(kNoHandleData);
    strip_.FocusHandle();
    return;
  }
  ReportNewId(mode);
}

template <typename Match>
RecordCommands::Walk RecordCommands::StepThroughHits(Match matches, Hourglass& glass) {
  bool declined = false;
  // Record numbers start at 1. The count is read again on each turn, so k is checked against the
  // ledger as it stands after a question.
  for (int k = 1; k <= state_.ledger.RecordCount(); ++k) {
    if (!matches(state_.ledger.Record(k))) continue;
    // The ID is filled in too, since a hit by handle or memo can belong to any ID. A look-up by ID
    // passes false and leaves the typed text alone.
    ShowRecord(k, /*with_id=*/true);
    ReloadDetailView();
    glass.Off();
    // "Yes" leaves this record in the strip for the next command; "No" goes on to the next match.
    if (prompter_.AskYesNo(kIsThisTheRecord)) return Walk::Taken;
    declined = true;
    glass.On();
  }
  return declined ? Walk::AllDeclined : Walk::NoHit;
}

// Offers what fits the source of a look-up that found its ID: a new date for the online list, the
// pick memo for an IDPICK capture list. The detail view is loaded at the end, so it includes a
// memo appended here.
void RecordCommands::AfterShown(Hourglass& glass, LookUpMode mode) {
  if (mode.source == LookUpSource::OnlineList && !HandleCopyStateActive(strip_)) {
    glass.Off();
    // The strip's texts are cp932 and the question is UTF-8, so each part is converted before it
    // is joined in.
    const std::string question =
        "このＩＤ（" + text::Cp932ToUtf8(text::Trim(strip_.IdText())) + "）は、" +
        text::Cp932ToUtf8(strip_.DateLabel()) + " に、「" +
        text::Cp932ToUtf8(text::Trim(strip_.HandleText())) +
        "」というハンドルで登録されています。\nDATEデータを現在の日時に変更しますか？";
    if (prompter_.AskYesNo(question)) Register(RegisterCause::DateRefresh, mode);
  } else if (mode.source == LookUpSource::CaptureList && IsIdPickList()) {
    glass.Off();
    if (prompter_.AskYesNo(kWritePickMemo)) {
      if (!state_.ledger.DetailFilePath(strip_.IdText())) {
        prompter_.Warn(kBlankIdNoDetail);
      } else {
        AppendPickMemo();
      }
    }
  }
  ReloadDetailView();
}

// A look-up from the main window ends silently. Without a handle there is just a notice and the ID
// field gets the focus; with one, the user can register the new ID straight away.
void RecordCommands::ReportNewId(LookUpMode mode) {
  if (mode.source == LookUpSource::MainWindow) return;
  if (!mode.with_handle) {
    prompter_.Inform(kNewId);
    strip_.FocusId();
    strip_.SetDetailViewText("");
  } else if (prompter_.AskYesNo(kNewIdRegister)) {
    Register(RegisterCause::NewIdOffered, mode);
  }
}

void RecordCommands::ShowRecord(int k, bool with_id) {
  const ledger::IdRecord& r = state_.ledger.Record(k);
  const int group = ledger::GroupOfDigit(r.Group());
  if (with_id) strip_.SetIdText(r.TrimmedId());
  strip_.SetHandleText(r.TrimmedHandle());
  strip_.SetMemoText(r.TrimmedMemo());
  strip_.SetDateLabel(DateDisplay(r.Date()));
  strip_.SetGroupLabel(ledger::GroupSymbol(group));
  // A negative group means the stored digit gave no group; the strip then counts as group 0, as
  // later writes turn this number into the record's digit.
  strip_.SetCurrentGroup(group < 0 ? 0 : group);
}

void RecordCommands::Register(RegisterCause cause, LookUpMode mode) {
  Hourglass glass(ui_);
  ledger::Ledger& ledger = state_.ledger;
  ledger.FollowFile();  // new or known is decided on the file as it is now
  const std::string now = text::DateStamp(state_.clock.Now());
  // A new ID of a capture-list line: the line loses its mark once the record is written.
  const bool follow_up = cause == RegisterCause::NewIdOffered && mode.source == LookUpSource::CaptureList;
  // An empty ledger can neither be full nor know the ID, so the record is appended directly.
  if (ledger.RecordCount() == 0) {
    if (AppendShownRecord(now) && follow_up) CapturedListFollowUp();
    return;
  }
  if (ledger.RecordCount() >= ledger::kMaxRecords) {
    glass.Off();
    prompter_.Warn(ledger::messages::LedgerFull(ledger.DataFileName()));
    return;
  }
  if (cause == RegisterCause::NewIdOffered) {
    // LookUp has just found the ID new; a new record starts without a group.
    strip_.SetCurrentGroup(0);
    // AppendShownRecord takes the group from the strip, so this reset is what puts 0 into the new
    // record.
    strip_.SetGroupLabel(ledger::GroupSymbol(0));
  } else if (const auto k = ledger.FindById(strip_.IdText())) {
    // For a date refresh the user has already agreed in AfterShown, so the question about
    // identical data is left out.
    UpdateExisting(*k, now, cause != RegisterCause::DateRefresh, glass);
    return;
  }
  if (!AppendShownRecord(now)) return;
  // Emptied before the follow-up, which may write a pick memo and load the view again.
  strip_.SetDetailViewText("");
  if (follow_up) CapturedListFollowUp();
}

void RecordCommands::UpdateExisting(int k, const std::string& now, bool ask_same_data,
                                    Hourglass& glass) {
  // A copy, so the comparison and the kept date do not depend on what happens to the ledger while
  // a box is open.
  const ledger::IdRecord old = state_.ledger.Record(k);
  const std::string handle = Trimmed(strip_.HandleText());
  const std::string memo = Trimmed(strip_.MemoText());
  const std::string label = strip_.GroupLabel();
  const int group = strip_.CurrentGroup();
  const bool date_overwrite = state_.options.DateOverwrite == 1;
  const std::string report = BuildChangeReport(old, {handle, memo, group, text::Trim(label)},
                                               date_overwrite, now);
  // An empty report means the shown data equals the record. Then only the date is renewed,
  // whatever DateOverwrite says. When the data differs, the date follows that option: with 0, a
  // changed memo is stored under the old date; with 1, under the current one.
  if (report.empty()) {
    if (ask_same_data) {
      glass.Off();
      if (!prompter_.AskYesNo(kSameData)) return;
      glass.On();
    }
    ledger::IdRecord updated = old;
    updated.SetDate(now);
    if (WriteUpdated(k, updated)) strip_.SetDateLabel(now);
    return;
  }
  glass.Off();
  if (!prompter_.AskYesNo(report + std::string(kUpdateQuestion))) return;
  glass.On();
  const ledger::IdRecord updated = ledger::IdRecord::Make(
      text::Trim(strip_.IdText()), handle, memo, std::to_string(group), date_overwrite ? now : old.Date());
  if (WriteUpdated(k, updated) && date_overwrite) strip_.SetDateLabel(now);
}

bool RecordCommands::WriteUpdated(int k, const ledger::IdRecord& updated) {
  ledger::Ledger& ledger = state_.ledger;
  // Copied out before the update, because after a failure record k may be gone and the message
  // still has to name it.
  const std::string id(ledger.Record(k).TrimmedId());
  if (ledger.UpdateRecord(k, updated)) return true;
  prompter_.Warn(ledger.RecordGone()
                     ? ledger::messages::RecordGone(text::Cp932ToUtf8(id), "データは更新されていません。")
                     : WriteFailed(ledger, "データは更新されていません。"));
  return false;
}

bool RecordCommands::AppendShownRecord(const std::string& now) {
  ledger::Ledger& ledger = state_.ledger;
  const auto record = ledger::IdRecord::Make(
      text::Trim(strip_.IdText()), text::Trim(strip_.HandleText()), text::Trim(strip_.MemoText()),
      std::to_string(strip_.CurrentGroup()), now);
  if (!ledger.AppendRecord(record)) {
    prompter_.Warn(WriteFailed(ledger, "データは登録されていません。"));
    return false;
  }
  // Set after the write has succeeded, so a failed registration does not show a date that was not
  // stored.
  strip_.SetDateLabel(now);
  return true;
}

// Finishes the capture-list side of a new registration. A closed list or a missing selection ends
// it quietly. The mark is cleared for any kind of list; the pick memo follows only for an IDPICK
// list, and only if the ID can have a detail file.
void RecordCommands::CapturedListFollowUp() {
  if (!capture_list_.IsOpen()) return;
  const auto row = capture_list_.SelectedRow();
  if (!row) return;
  capture_list_.ClearMark(*row);
  if (!IsIdPickList()) return;
  if (!state_.ledger.DetailFilePath(strip_.IdText())) {
    prompter_.Warn(kBlankIdNoPickMemo);
  } else {
    AppendPickMemo();
  }
  ReloadDetailView();
}

bool RecordCommands::IsIdPickList() const {
  // The kind of list is asked only while the list is open.
  return capture_list_.IsOpen() && capture_list_.ShowsIdPickList();
}

void RecordCommands::Delete() {
  // Brings the ledger up to date first, so the deletion works on what the file holds now.
  state_.ledger.FollowFile();
  if (ledger::RunDeleteCommand(state_.ledger, strip_.IdText(), strip_.HandleText(),
                               strip_.MemoText(), prompter_, ui_)) {
    ClearFields(strip_, kClearAll);
    strip_.FocusId();  // the next ID is typed at once
  }
}

void RecordCommands::MemoSearch() {
  if (dialogs_.open_memo_search) dialogs_.open_memo_search();
  const std::string key = state_.MemoSearchText;
  // The dialog passes its search text back through the shared state; an empty text ends the
  // command with the strip untouched.
  if (key.empty()) return;
  Hourglass glass(ui_);
  const Walk walk = StepThroughHits(
      [&key](const ledger::IdRecord& r) { return text::ContainsText(r.TrimmedMemo(), key); },
      glass);
  if (walk == Walk::Taken) return;
  // Reached both when nothing matched and when every hit was declined; the two get the same
  // message. The search text is dropped here, while a taken hit keeps it.
  glass.Off();
  prompter_.Inform(kNoMemoHit);
  ClearFields(strip_, kClearAll);
  strip_.FocusId();
  state_.MemoSearchText.clear();
}

void RecordCommands::DateCorrection() {
  const std::string shown_date = strip_.DateLabel();
  // The date label is filled when a record is shown or written, so an empty one means there is no
  // date to correct.
  if (shown_date.empty()) {
    prompter_.Warn(kNoDateShown);
    return;
  }
  if (!ledger::CheckShownDataExist(state_.ledger, ledger::ExistenceCheck::DateCorrection,
                                   strip_.IdText(), strip_.HandleText(), strip_.MemoText(),
                                   prompter_)) {
    return;
  }
  if (dialogs_.open_date_dialog) {
    dialogs_.open_date_dialog({shown_date, Trimmed(strip_.IdText())});
  }
}

void RecordCommands::OpenDetailWindow() {
  // An ID that can have no detail file is turned away before the ledger is checked for the shown
  // data.
  const auto path = state_.ledger.DetailFilePath(strip_.IdText());
  if (!path) {
    prompter_.Warn(ledger::messages::NoDetailWindow(strip_.IdText()));
    return;
  }
  if (!ledger::CheckShownDataExist(state_.ledger, ledger::ExistenceCheck::DetailWindow,
                                   strip_.IdText(), strip_.HandleText(), strip_.MemoText(),
                                   prompter_)) {
    return;
  }
  const std::string id = Trimmed(strip_.IdText());
  const std::string handle = Trimmed(strip_.HandleText());
  if (dialogs_.open_detail_window) {
    dialogs_.open_detail_window(
        {text::Cp932ToUtf8(id) + " " + text::Cp932ToUtf8(handle), id, handle, *path});
  }
  // Loads the text again, as the detail window may have changed the file.
  ReloadDetailView();
}

void RecordCommands::ReloadDetailView() {
  // Emptied first, so that each early return below leaves a blank view instead of the previous
  // record's text.
  strip_.SetDetailViewText("");
  const auto path = state_.ledger.DetailFilePath(strip_.IdText());
  if (!path) return;
  const ledger::DetailLoad load = ledger::LoadDetailText(*path);
  if (load.status == ledger::DetailLoadStatus::TooLarge) {
    prompter_.Warn(std::string(kDetailTooLarge) + path->string() + std::string(kDetailTooLargeAdvice));
    return;
  }
  if (load.status != ledger::DetailLoadStatus::Loaded) return;
  // A detail text saved as UTF-8 by another editor is shown converted; bytes that are no
  // cp932 are shown as replacement characters by the view.
  strip_.SetDetailViewText(text::IncomingToCp932(load.text));
}

void RecordCommands::AppendPickMemo() {
  const auto path = state_.ledger.DetailFilePath(strip_.IdText());
  const auto row = capture_list_.SelectedRow();
  const auto& memos = state_.capture.PickMemos;
  // The selected row is also the index into PickMemos. The negative test must precede the cast,
  // which would turn -1 into a huge number; with 3 memos, row 3 is already out of range and
  // nothing is written.
  if (!path || !row || *row < 0 || static_cast<size_t>(*row) >= memos.size()) return;
  if (!state_.ledger.AppendNote(*path, std::string(memos[static_cast<size_t>(*row)]) + "\r\n")) {
    prompter_.Warn(ledger::messages::NotWritten(*path, ledger::ErrorText(errno), "詳細データは書き出されていません。"));
  }
}

}  // namespace vorn::mainwin
