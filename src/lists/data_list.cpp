/*
 * Decides which ledger records the list window shows and carries out the commands on its current
 * cell and row. A request stores the wanted kind in the shared ListKind, fill_list branches on it,
 * and the selected record numbers end in ShowRecords, which hands finished rows to the surface.
 * Requests that end with nothing to show are rolled back through RestoreRequest. Cell texts stay
 * in cp932 inside these rules and become UTF-8 on their way to the clipboard, the panels and the
 * terminal.
 */
#include "lists/data_list.h"

#include <algorithm>

#include "ledger/marks.h"
#include "ledger/record_selection.h"
#include "lists/list_messages.h"
#include "mainwin/plus_word.h"
#include "mainwin/terminal_link.h"
#include "text/byte_text.h"
#include "text/cp932.h"

namespace vorn::lists {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

constexpr std::string_view kNothingListed = "データが表示されていません。";
constexpr std::string_view kLineBreak = "\r\n";

std::string Utf8(std::string_view cp932) { return text::Cp932ToUtf8(cp932); }

// Calling an empty std::function would throw, so a hook that is not set is passed over.
void RunIfSet(const std::function<void()>& dialog) {
  if (dialog) dialog();
}

}  // namespace

std::string_view ListItemText(int index) { return index == 0 ? "全件" : ledger::GroupSymbolUtf8(index); }

// A grid row carries no record number, so its record is found again by content. If records 3 and 7
// are alike in these four fields, 3 is returned. The group is not compared.
int FirstRecordEqualTo(const ledger::Ledger& ledger, const ledger::IdRecord& row) {
  for (int k = 1; k <= ledger.RecordCount(); ++k) {
    const ledger::IdRecord& r = ledger.Record(k);
    if (r.TrimmedId() == row.TrimmedId() && r.TrimmedHandle() == row.TrimmedHandle() &&
        r.TrimmedMemo() == row.TrimmedMemo() && r.Date() == row.Date()) {
      return k;
    }
  }
  return 0;
}

DataList::DataList(DataListEnv env, DataListSurface& surface, DataListHooks hooks)
    : env_(env), surface_(surface), hooks_(std::move(hooks)) {}

void DataList::Open() {
  ListKind() = ledger::kListNothing;
  previous_kind_ = ledger::kListNothing;
}

std::string_view DataList::list_group_symbol() const {
  return ledger::GroupSymbolUtf8(env_.state.list.ListKind);
}

// A request remembers what was listed, so that one that lists nothing can put it back.
void DataList::Request(int list_kind, std::string_view panel) {
  // The old values must be saved before they are overwritten. With group 3 listed, a request for
  // group 5 that finds no members takes ListKind from 3 to 5 and back to 3.
  previous_kind_ = ListKind();
  previous_panel_ = surface_.KindPanel();
  ListKind() = list_kind;
  surface_.SetKindPanel(panel);
}

// The grid still shows the earlier listing: the kind and the panel go back to it, so that
// printing, export and delete work on what is shown.
void DataList::RestoreRequest() {
  ListKind() = previous_kind_;
  surface_.SetKindPanel(previous_panel_);
}

void DataList::choose_list_item(int index) {
  // An index out of range is dropped before Request, so neither the kind nor the panel changes. A
  // valid index serves directly as the ListKind.
  if (index < 0 || index > ledger::kListLastGroup) return;
  Request(index, ListItemText(index));
  fill_list();
}

void DataList::list_all() { choose_list_item(ledger::kListAll); }

void DataList::list_group(int group) {
  // The test keeps 0 out, which choose_list_item would take as a request for all records.
  if (ledger::IsGroupKind(group)) choose_list_item(group);
}

void DataList::run_list_command(int index) {
  // Search comes before the check for an empty list because it produces a listing, while print and
  // export need one.
  if (index == 0) {
    Request(ledger::kListSearchRequested, "検索");
    fill_list();
    return;
  }
  if (ListKind() == ledger::kListNothing) {
    env_.prompter.Warn(kNothingListed);
    return;
  }
  RunIfSet(index == 1 ? hooks_.open_print : hooks_.open_export);
}

void DataList::open_plus_word() { RunIfSet(hooks_.open_plus_word); }

// Request only ever stores kListAll, a group or kListSearchRequested, so after a request the last
// branch is the search.
void DataList::fill_list() {
  if (env_.state.ledger.RecordCount() == 0) {
    env_.prompter.Warn(NothingToList(env_.state.ledger.DataFileName()));
    ListKind() = ledger::kListNothing;
    return;
  }
  if (ListKind() == ledger::kListAll) {
    FillAll();
  } else if (ledger::IsGroupKind(ListKind())) {
    FillGroup();
  } else {
    FillSearchHits();
  }
}

// The same selection again, without the questions and notices of a request.
void DataList::FollowLedger() {
  if (ListKind() == ledger::kListNothing) return;
  // ListKind still holds the sorted or unsorted choice and SearchText the last search, so the
  // selection can be repeated without asking again. Rows over the limit are cut silently.
  std::vector<int> rows =
      ledger::SelectRecords(env_.state.ledger, ListKind(), env_.state.list.SearchText);
  if (static_cast<int>(rows.size()) > ledger::kListRowLimit) rows.resize(ledger::kListRowLimit);
  ShowRecords(rows);
}

void DataList::NoticeRowLimit() {
  env_.prompter.Inform(env_.state.ledger.DataFileName() +
                       " は、登録件数が2000件を越えています。\n"
                       "仕様により、リスト表示は 1999 件までとなります。\n" +
                       std::string(kPrintingTakesMore));
}

void DataList::FillAll() {
  const Answer answer = env_.prompter.Message(
      "全データ表示を行います。\nアルファベット（アスキー文字コード）順にソートしますか？\n"
      "「いいえ」を選ぶと、登録順に表示されます。",
      Icon::Question, Buttons::YesNoCancel);
  if (answer == Answer::Cancel) {
    RestoreRequest();
    return;
  }
  // The answer is kept in ListKind itself, which lets FollowLedger repeat the sorted order later;
  // "No" leaves kListAll, the order of registration.
  if (answer == Answer::Yes) ListKind() = ledger::kListSorted;
  const int count = env_.state.ledger.RecordCount();
  // With the 1999 rows named in the notice, 2000 records bring it up and std::min passes 1999 on;
  // exactly 1999 records are listed without it.
  if (count > ledger::kListRowLimit) NoticeRowLimit();
  platform::BusyScope busy(env_.ui);
  ShowRecords(ledger::SelectRecords(env_.state.ledger, ListKind(), "",
                                    std::min(count, ledger::kListRowLimit)));
}

void DataList::FillGroup() {
  std::vector<int> members;
  {
    // The inner block ends the busy state before the messages below; a second scope covers the
    // filling of the grid.
    platform::BusyScope busy(env_.ui);
    members = ledger::SelectRecords(env_.state.ledger, ListKind(), "");
  }
  if (members.empty()) {
    env_.prompter.Warn(std::string(list_group_symbol()) + "グループのデータはありません");
    RestoreRequest();
    return;
  }
  // Unlike FillAll, this already gives notice at exactly the limit: 1999 members bring the
  // message, though the resize then removes none.
  if (static_cast<int>(members.size()) >= ledger::kListRowLimit) {
    env_.prompter.Inform("該当データが1999件となりました。\n"
                         "2000件以上のリスト表示は、仕様により出来ません。\n" +
                         std::string(kPrintingTakesMore));
    members.resize(ledger::kListRowLimit);
  }
  platform::BusyScope busy(env_.ui);
  ShowRecords(members);
}

void DataList::FillSearchHits() {
  tools::ListState& list = env_.state.list;
  // Cleared first, or a count left from earlier would pass for hits when the dialog finds nothing
  // or has no hook.
  list.SearchHitCount = 0;
  if (hooks_.open_keyword_search) hooks_.open_keyword_search();
  if (list.SearchHitCount == 0) {
    RestoreRequest();
    return;
  }
  platform::BusyScope busy(env_.ui);
  // ListKind and SearchText are read only now, after the dialog, which may have set both.
  std::vector<int> hits = ledger::SelectRecords(env_.state.ledger, ListKind(), list.SearchText);
  if (static_cast<int>(hits.size()) > ledger::kListRowLimit) hits.resize(ledger::kListRowLimit);
  ShowRecords(hits);
  list.SearchHitCount = 0;
}

// add_list_row for every index, handed to the grid at once.
void DataList::ShowRecords(const std::vector<int>& indexes) {
  ListRows rows;
  rows.reserve(indexes.size());
  for (int k : indexes) {
    const ledger::IdRecord& record = env_.state.ledger.Record(k);
    // The record stores its group as a digit; the row needs the symbol for it, in cp932 like the
    // other cell texts.
    rows.push_back({ledger::GroupSymbol(ledger::GroupOfDigit(record.Group())), record});
  }
  surface_.ShowRows(std::move(rows));
}

void DataList::RunCellCommand(CellCommand command) {
  // trimmed is a view into cell, so cell must live until the command is done.
  const std::string cell =
      CellText(surface_.Rows(), surface_.CurrentRow(), surface_.CurrentColumn());
  const std::string_view trimmed = text::Trim(cell);
  switch (command) {
    case CellCommand::Copy:
      Copy(trimmed);
      break;
    case CellCommand::ToSubCopy:
      // A cell "abc" gives "TO:abc", CR LF, "SUB:". This line break is part of the format and does
      // not depend on the check box.
      env_.clipboard.SetText("TO:" + Utf8(trimmed) + std::string(kLineBreak) + "SUB:");
      surface_.SetStatusPanel(Utf8(trimmed));
      break;
    case CellCommand::CommaCopy:
      env_.clipboard.SetText(WithLineBreak("," + Utf8(trimmed)));
      surface_.SetStatusPanel(Utf8(trimmed));
      break;
    case CellCommand::Send:
    case CellCommand::SendWithPlusWord:
      send_to_terminal(cell, command == CellCommand::SendWithPlusWord);
      break;
    case CellCommand::ToMainWindow:
      ToMainWindow(cell);
      break;
  }
}

void DataList::Copy(std::string_view trimmed) {
  // The link item keeps the cp932 text without a line break, while the clipboard gets UTF-8 with
  // the optional CR LF.
  env_.state.list.DataListText = std::string(trimmed);
  env_.clipboard.SetTextWithLink(WithLineBreak(Utf8(trimmed)), kDataListLinkText);
  surface_.SetStatusPanel(Utf8(trimmed));
}

std::string DataList::WithLineBreak(std::string text) const {
  if (surface_.LineBreakTicked()) text += kLineBreak;
  return text;
}

void DataList::send_to_terminal(std::string_view cell, bool with_plus_word) {
  std::string text(text::Trim(cell));
  const ledger::Options& options = env_.state.options;
  if (with_plus_word) {
    // The plus word is joined while both texts are still cp932; the conversion to UTF-8 happens
    // once, on the combined text.
    text = mainwin::WithPlusWord(text, options.PlusWord, options.PlusPosition, options.PlusSpace);
  }
  const mainwin::SendResult sent =
      mainwin::SendTextToTerminal(env_.desktop, env_.prompter, env_.ui, Utf8(options.TerminalWord),
                                  Utf8(text), surface_.LineBreakTicked(), env_.session);
  // An outcome other than these two changes nothing here. On success the panel shows the cell as
  // listed, without the plus word.
  if (sent.outcome == mainwin::SendOutcome::Failed) {
    env_.prompter.Warn(mainwin::UnexpectedSendError(sent.error));
  } else if (sent.outcome == mainwin::SendOutcome::Sent) {
    surface_.SetStatusPanel(Utf8(cell));
  }
}

void DataList::ToMainWindow(const std::string& cell) {
  const int column = surface_.CurrentColumn();
  // Only columns 2 to 4 have a field in the main window; for the others just the status panel is
  // updated.
  if (column >= kIdColumn && column <= kMemoColumn && hooks_.to_main_window) {
    hooks_.to_main_window(column, std::string(text::Trim(cell)));
  }
  surface_.SetStatusPanel(Utf8(cell));
}

void DataList::DeleteSelectedRecord() {
  if (ListKind() == ledger::kListNothing) {
    env_.prompter.Warn(kNothingListed);
    return;
  }
  const int row = surface_.CurrentRow();
  // Row 0 is the header, which is also what the surface reports when there is no current cell.
  if (row == 0) {
    env_.prompter.Warn("選択列が不正です。");
    return;
  }
  if (!env_.prompter.AskYesNo("表示リストの " + std::to_string(row) +
                              " 列目データを、データファイルから削除します。\nよろしいですか？")) {
    return;
  }
  ledger::Ledger& ledger = env_.state.ledger;
  if (ledger.RecordCount() == 0) {
    env_.prompter.Inform(ledger::messages::NoData(ledger.DataFileName()));
    return;
  }
  const ListRows& rows = surface_.Rows();
  int k = 0;
  // The grid shows one empty row when nothing is listed, so row can be 1 while rows is empty; k
  // then stays 0 and the warning below follows. Otherwise grid row 1 is rows[0].
  if (row <= static_cast<int>(rows.size())) {
    platform::BusyScope busy(env_.ui);
    k = FirstRecordEqualTo(ledger, rows[static_cast<size_t>(row - 1)].record);
  }
  if (k == 0) {
    env_.prompter.Warn("選択されているデータと同じ内容のデータが存在しません。");
    return;
  }
  // k is a record number in the ledger, not the grid row; the two differ as soon as the list is
  // sorted or filtered. When the deletion reports failure, the success message is skipped.
  if (!ledger.DeleteRecord(k, env_.prompter, env_.ui)) return;
  // The grid is not refilled here, so the deleted row stays visible until the list is filled
  // again, as the message tells the user.
  env_.prompter.Inform(
      "データファイルから選択データを削除しました。\n"
      "リストの表示内容を更新する場合には、表示処理を実行させてください。");
}

}  // namespace vorn::lists
