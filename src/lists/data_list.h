// The rules of the list window without its widgets: what fill_list lists for each ListKind,
// the commands on the current cell and the deletion of the selected row's record. The
// window provides the grid and the panels through DataListSurface.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/list_rows.h"
#include "mainwin/terminal_link.h"
#include "platform/clipboard.h"
#include "platform/desktop_windows.h"
#include "platform/prompter.h"
#include "platform/ui_hooks.h"
#include "tools/app_state.h"

namespace vorn::lists {

// The link reference the copy command puts beside the text; the link endpoint serves the
// item with ListState::DataListText.
inline constexpr std::string_view kDataListLinkText = "vornbook|frmDATALIST!txtDATALIST";

// The grid and the panels as the rules see them. Texts of the panels are UTF-8.
class DataListSurface {
 public:
  virtual ~DataListSurface() = default;
  // Replaces every row at once (no rows: the one empty row of clear_list). The current cell
  // goes to row 1: in the ID column, with the keyboard focus, when records are listed; in
  // column 0 on the empty row.
  virtual void ShowRows(ListRows rows) = 0;
  virtual const ListRows& Rows() const = 0;
  // The current cell; row 0 (the header row) when there is none.
  virtual int CurrentRow() const = 0;
  virtual int CurrentColumn() const = 0;
  virtual std::string KindPanel() const = 0;
  virtual void SetKindPanel(std::string_view text) = 0;
  virtual void SetStatusPanel(std::string_view text) = 0;
  // The check box "改行".
  virtual bool LineBreakTicked() const = 0;
};

// The dialogs the list opens and the main window's fields. A dialog without its hook is not
// available yet and says so.
struct DataListHooks {
  // The keyword search dialog, modal: leaves ListKind, SearchText and SearchHitCount.
  std::function<void()> open_keyword_search;
  std::function<void()> open_print;
  std::function<void()> open_export;
  std::function<void()> open_plus_word;
  // The main window's ID (column 2), handle (3) or memo (4) field takes the text (cp932).
  std::function<void(int column, const std::string& text)> to_main_window;
};

struct DataListEnv {
  tools::AppState& state;
  platform::Prompter& prompter;
  platform::UiHooks& ui;
  platform::Clipboard& clipboard;
  platform::DesktopWindows& desktop;
  mainwin::SessionTerminal* session = nullptr;  // typed into before the desktop, when attached
};

// The item `index` of the drop-down: "全件", then the group symbols (UTF-8).
std::string_view ListItemText(int index);

// The six option buttons, in their order; a double-click runs the selected one.
enum class CellCommand { Copy, ToSubCopy, CommaCopy, Send, SendWithPlusWord, ToMainWindow };
inline constexpr int kCellCommandCount = 6;

class DataList {
 public:
  DataList(DataListEnv env, DataListSurface& surface, DataListHooks hooks);

  // The window has opened: nothing is listed.
  void Open();

  // The requests of the drop-down (item 0 all, 1..9 a group), of "全データ" and of a group
  // menu item (1..9).
  void choose_list_item(int index);
  void list_all();
  void list_group(int group);
  // 0 search, 1 print, 2 text export: the toolbar buttons and their menu items.
  void run_list_command(int index);
  void open_plus_word();

  // Lists what ListKind asks for.
  void fill_list();
  // The ledger was read again: what is listed is listed afresh.
  void FollowLedger();

  // The commands on the current cell.
  void RunCellCommand(CellCommand command);
  void DeleteSelectedRecord();

  int PreviousListKind() const { return previous_kind_; }
  // The symbol of group ListKind (UTF-8).
  std::string_view list_group_symbol() const;

 private:
  void Request(int list_kind, std::string_view panel);
  void RestoreRequest();
  void FillAll();
  void FillGroup();
  void FillSearchHits();
  void ShowRecords(const std::vector<int>& indexes);
  void NoticeRowLimit();

  void Copy(std::string_view trimmed);
  // The text followed by CR LF when "改行" is ticked.
  std::string WithLineBreak(std::string text) const;
  void send_to_terminal(std::string_view cell, bool with_plus_word);
  void ToMainWindow(const std::string& cell);
  int& ListKind() { return env_.state.list.ListKind; }

  DataListEnv env_;
  DataListSurface& surface_;
  DataListHooks hooks_;
  int previous_kind_ = -10;
  std::string previous_panel_;
};

// The 1-based index of the first record (registration order) whose trimmed ID, handle and
// memo equal those of the row and whose date equals the row's date exactly; 0 for none.
int FirstRecordEqualTo(const ledger::Ledger& ledger, const ledger::IdRecord& row);

}  // namespace vorn::lists
