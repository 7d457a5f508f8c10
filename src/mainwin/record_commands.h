// The record commands of the main window: look-up and search, registration and update with
// the change report, deletion, memo search, date correction, the detail window check and the
// detail view. They work on the edit strip and the shared state; the dialogs they open are
// other windows, reached through callbacks.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "mainwin/edit_strip.h"
#include "platform/prompter.h"
#include "platform/ui_hooks.h"
#include "tools/app_state.h"

namespace vorn::mainwin {

// What the date dialog is handed: the date as shown (asterisks included),
// whose six parts fill its boxes, and the trimmed ID whose records it corrects (cp932).
struct DateDialogRequest {
  std::string shown_date;
  std::string id;
};

// What the detail window is opened with.
struct DetailWindowRequest {
  std::string caption;  // trimmed ID, a blank, trimmed handle; UTF-8
  std::string id;       // trimmed ID, cp932
  std::string handle;   // trimmed handle, cp932
  std::filesystem::path detail_file;
};

// The modal dialogs the commands open. An empty callback opens nothing.
struct RecordDialogs {
  // The memo search dialog: leaves its trimmed text in AppState::MemoSearchText ("" when
  // cancelled).
  std::function<void()> open_memo_search;
  std::function<void(const DateDialogRequest&)> open_date_dialog;
  std::function<void(const DetailWindowRequest&)> open_detail_window;
};

// Where a look-up comes from. It decides what is said of a new ID and asked of a known one.
enum class LookUpSource {
  MainWindow,   // the search command, or a look-up of the window's own
  CaptureList,  // a capture-list line handed over, or the ID import
  OnlineList,   // an online-list line handed over: a known ID's date may be refreshed
};

struct LookUpMode {
  LookUpSource source = LookUpSource::MainWindow;
  // The entry came with a handle: a new ID is offered for registration.
  bool with_handle = false;
};

class RecordCommands {
 public:
  RecordCommands(EditStrip& strip, CaptureListAccess& capture_list, tools::AppState& state,
                 platform::Prompter& prompter, platform::UiHooks& ui, RecordDialogs dialogs);

  // The search command: LookUp with SearchButtonMode 1 (an exact ID or a handle fragment).
  void Search();
  // Finds and shows the record of the shown ID; `mode` decides the questions that follow.
  void LookUp(LookUpMode mode = {});
  // Another window shows an entry here: every field cleared, the handle (when there is one)
  // and the ID placed, then the look-up of the ID in the mode of its source and handle.
  void HandOver(LookUpSource source, std::string_view id, std::string_view handle);
  // The register command.
  void RegisterCommand() { Register(RegisterCause::Command, {}); }
  // The delete command: the ledger's delete flow, then all fields cleared.
  void Delete();
  void MemoSearch();
  void DateCorrection();
  // The detail window command: the checks, the window, then the detail view reloaded.
  void OpenDetailWindow();
  // Shows the detail file of the shown ID in the detail view.
  void ReloadDetailView();
  // Appends the ID PICK memo of the capture list's selected row to the ID's detail file.
  void AppendPickMemo();

  // 1 while the search command runs (a hand-over meanwhile only places its entry).
  bool SearchButtonMode() const { return search_button_mode_; }

 private:
  class Hourglass;

  // What a registration answers: the register command, the offer of a look-up for a new ID,
  // or the date question of a look-up for a known one (which refreshes without asking).
  enum class RegisterCause { Command, NewIdOffered, DateRefresh };
  void Register(RegisterCause cause, LookUpMode mode);
  // Record k is shown by the look-up: now the questions of its mode.
  void AfterShown(Hourglass& glass, LookUpMode mode);
  void ReportNewId(LookUpMode mode);
  void ShowRecord(int k, bool with_id);
  // Shows each record that `matches` in turn and asks whether it is the one.
  enum class Walk { Taken, AllDeclined, NoHit };
  template <typename Match>
  Walk StepThroughHits(Match matches, Hourglass& glass);
  void UpdateExisting(int k, const std::string& now, bool ask_same_data, Hourglass& glass);
  bool AppendShownRecord(const std::string& now);
  bool WriteUpdated(int k, const ledger::IdRecord& updated);
  void CapturedListFollowUp();
  bool IsIdPickList() const;

  EditStrip& strip_;
  CaptureListAccess& capture_list_;
  tools::AppState& state_;
  platform::Prompter& prompter_;
  platform::UiHooks& ui_;
  RecordDialogs dialogs_;
  bool search_button_mode_ = false;
};

}  // namespace vorn::mainwin
