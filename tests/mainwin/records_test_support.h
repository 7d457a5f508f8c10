// Doubles of the main window's edit strip and of the capture list, and a program folder with
// a ledger, for the tests of the record and field commands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ledger/id_record.h"
#include "ledger/ledger.h"
#include "ledger/ledger_test_support.h"
#include "mainwin/edit_strip.h"
#include "mainwin/record_commands.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"
#include "text/date_text.h"
#include "tools/app_state.h"
#include "tools/bulk_registration.h"

namespace vorn::mainwin {

// Keeps the fields as the window would; setting the ID empties the detail view, as the
// window's change rule does.
class FakeEditStrip final : public EditStrip {
 public:
  std::string IdText() const override { return id; }
  void SetIdText(std::string_view text) override {
    detail.clear();
    id = text;
  }
  bool PlaceHandedOverId(std::string_view text) override {
    SetIdText(text);
    return true;
  }
  std::string HandleText() const override { return handle; }
  void SetHandleText(std::string_view text) override { handle = text; }
  std::string MemoText() const override { return memo; }
  void SetMemoText(std::string_view text) override { memo = text; }
  std::string GroupLabel() const override { return group_label; }
  void SetGroupLabel(std::string_view symbol) override { group_label = symbol; }
  std::string DateLabel() const override { return date_label; }
  void SetDateLabel(std::string_view text) override { date_label = text; }
  void SetDetailViewText(std::string_view text) override { detail = text; }
  int CurrentGroup() const override { return group; }
  void SetCurrentGroup(int g) override { group = g; }
  void FocusId() override { focus = "ID"; }
  void FocusHandle() override { focus = "HAN"; }
  void FocusMemo() override { focus = "MEMO"; }

  // Fills the three text fields from UTF-8 texts.
  void Fill(const std::string& id_text, const std::string& handle_utf8 = "",
            const std::string& memo_utf8 = "") {
    SetIdText(id_text);
    handle = testing::Sjis(handle_utf8);
    memo = testing::Sjis(memo_utf8);
  }

  std::string id, handle, memo, group_label, date_label, detail, focus;
  int group = 0;
};

class FakeCaptureList final : public CaptureListAccess {
 public:
  bool IsOpen() const override { return open; }
  bool ShowsIdPickList() const override { return tools::CaptionIsIdPick(caption); }
  std::optional<int> SelectedRow() const override { return selected; }
  void ClearMark(int row) override { cleared_rows.push_back(row); }

  bool open = false;
  std::string caption;  // UTF-8
  std::optional<int> selected;
  std::vector<int> cleared_rows;
};

inline constexpr text::LocalDateTime kNow{2026, 12, 20, 4, 5, 6};
inline constexpr std::string_view kNowStamp = "2026-12-20 04:05:06";

// A program folder whose data file holds `records`, loaded, with the commands over it.
struct RecordsFixture {
  explicit RecordsFixture(const std::vector<ledger::IdRecord>& ledger_records = {}) {
    testing::WriteBytes(dir / "vorn.dat", ledger::Bytes(ledger_records));
    state.ledger.Open(prompter, platform::NoUiHooks());
    prompter.Clear();
  }

  std::string DataFile() const { return testing::ReadBytes(dir / "vorn.dat"); }
  std::filesystem::path DetailFile(const std::string& id) const { return dir / "vorn" / (id + ".TXT"); }
  std::vector<std::string> Messages() const { return prompter.MessageTexts(); }
  // The look-up in the mode the test chose last.
  void LookUp() { records.LookUp(mode); }

  testing::TempDir dir;
  text::FixedClock clock{kNow};
  tools::AppState state{dir.path(), clock};
  platform::ScriptedPrompter prompter;
  FakeEditStrip strip;
  FakeCaptureList capture_list;
  std::vector<DateDialogRequest> date_requests;
  std::vector<DetailWindowRequest> detail_requests;
  std::optional<std::string> memo_search_answer;  // what the memo search dialog leaves (UTF-8)
  LookUpMode mode;
  RecordCommands records{strip, capture_list, state, prompter, platform::NoUiHooks(),
                         RecordDialogs{
                             [this] { state.MemoSearchText = testing::Sjis(memo_search_answer.value_or("")); },
                             [this](const DateDialogRequest& r) { date_requests.push_back(r); },
                             [this](const DetailWindowRequest& r) { detail_requests.push_back(r); },
                         }};
};

}  // namespace vorn::mainwin
