/*
 * Checks the rules of the record list without a window: which records are listed, in what order
 * and up to what number, and what the cell commands and the delete do. A test loads a ledger from
 * a temporary folder, queues the answers a command will ask for, runs the command and reads the
 * result from the doubles. Rows put on the surface by one listing are what later cell commands and
 * deletes work on. The prompter keeps its boxes until Clear, so tests clear it between steps.
 */
#include "lists/data_list.h"

#include <gtest/gtest.h>

#include "data_list_test_support.h"
#include "ledger/record_selection.h"
#include "support/recording_session.h"

namespace vorn::lists {
namespace {

using ledger::Rec;
using platform::Answer;
using platform::Icon;
using testing::Sjis;

// Yes lists the records sorted, No in registration order, and Cancel leaves the current listing
// alone.
const std::string kSortQuestion =
    "全データ表示を行います。\nアルファベット（アスキー文字コード）順にソートしますか？\n"
    "「いいえ」を選ぶと、登録順に表示されます。";
const std::string kRowLimitNotice =
    "vorn.dat は、登録件数が2000件を越えています。\n仕様により、リスト表示は 1999 件までとなります。\n"
    "（ただし、印刷をする場合は、画面表示と関係なく、2000件以上の印刷が可能です。）";
const std::string kGroupLimitNotice =
    "該当データが1999件となりました。\n2000件以上のリスト表示は、仕様により出来ません。\n"
    "（ただし、印刷をする場合は、画面表示と関係なく、2000件以上の印刷が可能です。）";
const std::string kNothingListed = "データが表示されていません。";

class DataListTest : public ::testing::Test, protected ListFixture {
 protected:
  DataListTest() { list.Open(); }

  // Answers the sort question and lists everything.
  void ListAll(Answer answer) {
    prompter.Queue(answer);
    list.list_all();
  }

  FakeListSurface surface;
  DataListHooks hooks;
  testing::RecordingSession session;  // not attached unless a test says so
  // Declared last, because it is built from the members above. Tests that need other hooks build a
  // second DataList once those hooks are set.
  DataList list{{state, prompter, platform::NoUiHooks(), clipboard, desktop, &session}, surface, hooks};
};

TEST_F(DataListTest, PrintExportAndDeleteNeedSomethingListed) {
  Load({Rec("A")});
  EXPECT_EQ(state.list.ListKind, ledger::kListNothing);
  list.run_list_command(1);
  list.run_list_command(2);
  list.DeleteSelectedRecord();
  EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>(3, kNothingListed));
  for (const auto& box : prompter.boxes()) EXPECT_EQ(box.icon, Icon::Warning);

}

TEST_F(DataListTest, PrintAndExportOpenTheirDialogsOnceSomethingIsListed) {
  std::vector<std::string> opened;
  DataListHooks with_dialogs;
  with_dialogs.open_print = [&] { opened.push_back("print"); };
  with_dialogs.open_export = [&] { opened.push_back("export"); };
  DataList wired{{state, prompter, platform::NoUiHooks(), clipboard, desktop}, surface, with_dialogs};
  wired.Open();
  Load({Rec("A")});
  prompter.Queue(Answer::No);
  wired.list_all();
  wired.run_list_command(1);
  wired.run_list_command(2);
  EXPECT_EQ(opened, (std::vector<std::string>{"print", "export"}));
}

TEST_F(DataListTest, AnEmptyLedgerListsNothing) {
  Load({});
  // No answer is queued, as an empty ledger is reported before the sort question would be asked.
  list.list_all();
  EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"vorn.dat にデータが存在しません。"});
  EXPECT_EQ(state.list.ListKind, ledger::kListNothing);
  EXPECT_EQ(surface.fills, 0);
}

TEST_F(DataListTest, AllRecordsSortedByFirstByteOrInRegistrationOrder) {
  // The sort compares the first byte alone and ties keep registration order: A is 65, B 66, a 97
  // and b 98. A2 therefore stays ahead of A0, which a comparison of whole IDs would reverse.
  Load({Rec("b1"), Rec("A2"), Rec("a3"), Rec("B4"), Rec("A0")});
  ListAll(Answer::Yes);
  EXPECT_EQ(surface.Ids(), (std::vector<std::string>{"A2", "A0", "B4", "a3", "b1"}));
  EXPECT_EQ(state.list.ListKind, ledger::kListSorted);
  EXPECT_EQ(surface.panel, "全件");
  EXPECT_EQ(prompter.boxes()[0].buttons, platform::Buttons::YesNoCancel);
  EXPECT_EQ(prompter.boxes()[0].icon, Icon::Question);

  ListAll(Answer::No);
  EXPECT_EQ(surface.Ids(), (std::vector<std::string>{"b1", "A2", "a3", "B4", "A0"}));
  EXPECT_EQ(state.list.ListKind, ledger::kListAll);
  EXPECT_EQ(CellText(surface.rows, 1, 0), "1");
  EXPECT_EQ(CellText(surface.rows, 5, 0), "5");
  EXPECT_EQ(CellText(surface.rows, 1, kIdColumn), "b1      ");  // as stored
}

TEST_F(DataListTest, OverTheRowLimitOnlyTheFirst1999RecordsAreListed) {
  std::vector<ledger::IdRecord> records = Numbered(2500);
  // The limit is applied before the sort. This record comes last of the 1999 kept; if all 2500
  // were sorted first, it would land in place 2500 and drop out.
  records[0] = Rec("z-first");  // sorts after the digits' "I"
  Load(records);
  for (Answer answer : {Answer::No, Answer::Yes}) {
    prompter.Clear();
    ListAll(answer);
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{kSortQuestion, kRowLimitNotice}));
    EXPECT_EQ(prompter.boxes()[1].icon, Icon::Information);
    ASSERT_EQ(surface.rows.size(), 1999u);
    std::vector<std::string> ids = surface.Ids();
    EXPECT_EQ(answer == Answer::Yes ? ids.back() : ids.front(), "z-first");
    // As text, ID10 sorts before ID2, so both lists are sorted alike and compared without regard
    // to grid order.
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> expected{"z-first"};
    for (int k = 2; k <= 1999; ++k) expected.push_back("ID" + std::to_string(k));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);  // records 1..1999, none later
  }
}

TEST_F(DataListTest, CancelAtTheSortQuestionKeepsWhatWasListed) {
  Load({Rec("A", "", "", "1"), Rec("B")});
  list.choose_list_item(1);
  // A fill count that stays at 1 means the grid is not refilled, not even with the same rows.
  ListAll(Answer::Cancel);
  EXPECT_EQ(state.list.ListKind, 1);
  EXPECT_EQ(list.PreviousListKind(), 1);
  EXPECT_EQ(surface.panel, "☆");
  EXPECT_EQ(surface.fills, 1);
  EXPECT_EQ(surface.Ids(), std::vector<std::string>{"A"});
}

TEST_F(DataListTest, AGroupListsItsRecordsWithTheirSymbol) {
  Load({Rec("A", "", "", "3"), Rec("B"), Rec("C", "", "", "3")});
  list.list_group(3);
  EXPECT_EQ(surface.Ids(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(surface.panel, "○");
  EXPECT_EQ(state.list.ListKind, 3);
  // The cell holds Shift-JIS bytes, while the panel is compared with the plain literal.
  EXPECT_EQ(CellText(surface.rows, 2, 1), Sjis("○"));
  EXPECT_TRUE(prompter.boxes().empty());
}

TEST_F(DataListTest, AGroupOf1999OrMoreShowsTheNoticeAnd1999Rows) {
  struct Case {
    int members;
    bool notice;
  };
  // 1998 members stay below the limit, 1999 bring the notice with every row still shown, and 2100
  // bring it with 101 rows left out.
  for (const Case c : {Case{1998, false}, Case{1999, true}, Case{2100, true}}) {
    SCOPED_TRACE(c.members);
    std::vector<ledger::IdRecord> records = Numbered(c.members, "2");
    // A record of another group goes in front, so that places in the ledger and in the group
    // differ: member 1999 is ledger record 2000 and must still be listed.
    records.insert(records.begin(), Rec("other", "", "", "1"));
    Load(records);
    prompter.Clear();
    list.choose_list_item(2);
    EXPECT_EQ(prompter.MessageTexts(),
              c.notice ? std::vector<std::string>{kGroupLimitNotice} : std::vector<std::string>{});
    ASSERT_EQ(surface.rows.size(), static_cast<size_t>(std::min(c.members, 1999)));
    EXPECT_EQ(surface.Ids().front(), "ID1");
    EXPECT_EQ(surface.Ids().back(), "ID" + std::to_string(std::min(c.members, 1999)));
  }
}

TEST_F(DataListTest, AnEmptyGroupLeavesTheGridAndWhatItShows) {
  Load({Rec("A"), Rec("B", "", "", "1")});
  ListAll(Answer::No);
  prompter.Clear();
  // Neither group has a record, so each call must notice that before it fills the grid.
  for (int group : {9, 2}) {
    list.list_group(group);
    EXPECT_EQ(surface.fills, 1);
    EXPECT_EQ(surface.Ids(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(state.list.ListKind, ledger::kListAll);
    EXPECT_EQ(surface.panel, "全件");
  }
  EXPECT_EQ(prompter.MessageTexts(),
            (std::vector<std::string>{"▲グループのデータはありません", "★グループのデータはありません"}));
  EXPECT_EQ(prompter.boxes()[0].icon, Icon::Warning);
}

TEST_F(DataListTest, SearchHitsAreListedUpToTheLimit) {
  std::vector<ledger::IdRecord> records = Numbered(2100);
  // XYZ becomes the second record and must be skipped: row 2 is ID2, and the 1999th hit is ledger
  // record 2000.
  records.insert(records.begin() + 1, Rec("XYZ"));
  Load(records);
  int opened = 0;
  // Stands in for the search dialog, which hands back its result through state.list: the kind of
  // search, the text and the number of hits to list.
  hooks.open_keyword_search = [&] {
    ++opened;
    state.list.ListKind = ledger::kListIdHits;
    state.list.SearchText = "ID";
    state.list.SearchHitCount = 1999;
  };
  DataList searching{{state, prompter, platform::NoUiHooks(), clipboard, desktop}, surface, hooks};
  searching.Open();
  searching.run_list_command(0);
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(surface.rows.size(), 1999u);
  EXPECT_EQ(surface.Ids().front(), "ID1");
  EXPECT_EQ(surface.Ids()[1], "ID2");
  EXPECT_EQ(surface.Ids().back(), "ID1999");
  EXPECT_EQ(state.list.SearchHitCount, 0);
  EXPECT_EQ(state.list.ListKind, ledger::kListIdHits);
  EXPECT_EQ(surface.panel, "検索");
  EXPECT_TRUE(prompter.boxes().empty());
}

TEST_F(DataListTest, ASearchWithoutHitsPutsBackWhatWasListed) {
  Load({Rec("A", "", "", "1")});
  // The dialog changes ListKind but reports no hits. The command must therefore remember the
  // earlier kind, here 1, and drop an old hit count before the dialog opens, or the 7 below would
  // pass for a result.
  hooks.open_keyword_search = [&] { state.list.ListKind = ledger::kListMemoHits; };  // then cancelled
  DataList searching{{state, prompter, platform::NoUiHooks(), clipboard, desktop}, surface, hooks};
  searching.Open();
  searching.list_group(1);
  state.list.SearchHitCount = 7;  // left over: the dialog's answer alone counts
  searching.run_list_command(0);
  EXPECT_EQ(state.list.ListKind, 1);
  EXPECT_EQ(surface.panel, "☆");
  EXPECT_EQ(surface.fills, 1);
}

class CellCommandTest : public DataListTest {
 protected:
  CellCommandTest() {
    Load({Rec("PCA0+001", "ハン ドル", "メモ")});
    ListAll(Answer::No);
    prompter.Clear();
  }
  // Call this after a listing and before the command: filling the grid puts the cell back to row
  // 1, column 0, and the command reads the cell when it runs.
  void At(int column) {
    surface.row = 1;
    surface.column = column;
  }
};

TEST_F(CellCommandTest, CopyPutsTheTrimmedTextAndTheLink) {
  At(kHandleColumn);
  list.RunCellCommand(CellCommand::Copy);
  // The ticked line break adds CR LF to the clipboard text alone; DataListText and the status
  // panel get the bare cell text. The space inside the handle survives the trimming.
  EXPECT_EQ(clipboard.Text(), "ハン ドル\r\n");
  EXPECT_EQ(clipboard.link(), "vornbook|frmDATALIST!txtDATALIST");
  EXPECT_EQ(state.list.DataListText, Sjis("ハン ドル"));
  EXPECT_EQ(surface.status, "ハン ドル");

  surface.line_break = false;
  At(kIdColumn);
  list.RunCellCommand(CellCommand::Copy);
  EXPECT_EQ(clipboard.Text(), "PCA0+001");
  EXPECT_EQ(state.list.DataListText, "PCA0+001");
}

TEST_F(CellCommandTest, ToSubAndCommaCopies) {
  At(kIdColumn);
  list.RunCellCommand(CellCommand::ToSubCopy);
  // The CR LF here separates the two parts and does not depend on the tick, whereas the comma copy
  // below follows it.
  EXPECT_EQ(clipboard.Text(), "TO:PCA0+001\r\nSUB:");
  EXPECT_FALSE(clipboard.link().has_value());
  list.RunCellCommand(CellCommand::CommaCopy);
  EXPECT_EQ(clipboard.Text(), ",PCA0+001\r\n");
  surface.line_break = false;
  list.RunCellCommand(CellCommand::ToSubCopy);
  EXPECT_EQ(clipboard.Text(), "TO:PCA0+001\r\nSUB:");
  list.RunCellCommand(CellCommand::CommaCopy);
  EXPECT_EQ(clipboard.Text(), ",PCA0+001");
  EXPECT_EQ(surface.status, "PCA0+001");
  EXPECT_TRUE(state.list.DataListText.empty());  // only the plain copy is served
}

TEST_F(CellCommandTest, SendTypesEscapedKeystrokesWithEnterLast) {
  desktop.SetCaptions({"Quolan - PC-VAN"});
  At(kIdColumn);
  list.RunCellCommand(CellCommand::Send);
  EXPECT_EQ(desktop.activated, std::vector<std::string>{"Quolan - PC-VAN"});
  // The plus sign has a meaning of its own in this keystroke notation and is sent as {+}. Each
  // character is one entry, and Enter is joined to the last instead of following separately.
  EXPECT_EQ(desktop.typed,
            (std::vector<std::string>{"P", "C", "A", "0", "{+}", "0", "0", "1{ENTER}"}));
  EXPECT_EQ(surface.status, "PCA0+001");
  EXPECT_TRUE(prompter.boxes().empty());

  desktop.typed.clear();
  surface.line_break = false;
  At(kMemoColumn);
  list.RunCellCommand(CellCommand::Send);
  // Without the tick no {ENTER} is added. Japanese text is split into characters, not bytes.
  EXPECT_EQ(desktop.typed, (std::vector<std::string>{"メ", "モ"}));
}

TEST_F(CellCommandTest, SendWithThePlusWord) {
  desktop.SetCaptions({"Quolan"});
  // PlusPosition 1 puts the word after the cell text and 0 before it; PlusSpace 1 adds a space
  // between them. {ENTER} goes on whichever part comes last.
  state.options.PlusWord = Sjis("様");
  state.options.PlusPosition = 1;
  state.options.PlusSpace = 1;
  At(kMemoColumn);
  list.RunCellCommand(CellCommand::SendWithPlusWord);
  EXPECT_EQ(desktop.typed, (std::vector<std::string>{"メ", "モ", " ", "様{ENTER}"}));
  desktop.typed.clear();
  state.options.PlusPosition = 0;
  state.options.PlusSpace = 0;
  list.RunCellCommand(CellCommand::SendWithPlusWord);
  EXPECT_EQ(desktop.typed, (std::vector<std::string>{"様", "メ", "モ{ENTER}"}));
}

TEST_F(CellCommandTest, AnAttachedSessionIsSentToWithoutAWindow) {
  // An attached session needs no terminal window, so no captions are set. The text goes out in one
  // piece, with a carriage return for Enter and the plus sign as it stands.
  session.attached = true;
  At(kIdColumn);
  list.RunCellCommand(CellCommand::Send);
  surface.line_break = false;
  At(kMemoColumn);
  list.RunCellCommand(CellCommand::SendWithPlusWord);
  EXPECT_EQ(session.typed, (std::vector<std::string>{"PCA0+001\r", "メモ"}));
  EXPECT_TRUE(desktop.typed.empty());
  EXPECT_TRUE(surface.status.starts_with("メモ"));  // the cell as sent
  EXPECT_TRUE(prompter.boxes().empty());
}

TEST_F(CellCommandTest, SendReportsAMissingTerminalAndOtherFailures) {
  At(kIdColumn);
  list.RunCellCommand(CellCommand::Send);
  EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"Quolan が起動していません。\nQuolan を起動するか、または vornbook-cli session で端末を起動してください。"});
  EXPECT_EQ(surface.status, "");

  prompter.Clear();
  desktop.SetCaptions({"Quolan"});
  // The error number leads the message, and a single typed entry shows that sending stops at the
  // first failed keystroke.
  desktop.next_type_result = {platform::TypeResult::Kind::Failed, 5};
  list.RunCellCommand(CellCommand::Send);
  EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"5\n予期しないエラーです。"});
  EXPECT_EQ(desktop.typed.size(), 1u);
}

TEST_F(CellCommandTest, TheTerminalWordOfTheSettingsFindsTheWindow) {
  // The word from the settings takes the place of the default: the other window is passed over,
  // and the word may stand at the end of a title.
  state.options.TerminalWord = Sjis("端末");
  desktop.SetCaptions({"Quolan", "通信端末"});
  At(kIdColumn);
  list.RunCellCommand(CellCommand::Send);
  EXPECT_EQ(desktop.activated, std::vector<std::string>{"通信端末"});
}

TEST_F(CellCommandTest, ToMainWindowFillsTheFieldOfTheColumn) {
  std::vector<std::pair<int, std::string>> handed;
  hooks.to_main_window = [&](int column, const std::string& text) { handed.emplace_back(column, text); };
  // This DataList lists nothing itself; it finds the row on the surface, which the fixture's own
  // list has filled.
  DataList wired{{state, prompter, platform::NoUiHooks(), clipboard, desktop}, surface, hooks};
  for (int column : {0, 1, kIdColumn, kHandleColumn, kMemoColumn, kDateColumn}) {
    At(column);
    wired.RunCellCommand(CellCommand::ToMainWindow);
  }
  // The number, group and date columns have no field to fill, so three of the six cells are handed
  // over.
  EXPECT_EQ(handed, (std::vector<std::pair<int, std::string>>{
                        {kIdColumn, "PCA0+001"}, {kHandleColumn, Sjis("ハン ドル")}, {kMemoColumn, Sjis("メモ")}}));
  EXPECT_EQ(surface.status, "1996-05-03 09:05:00");
}

class DeleteTest : public DataListTest {
 protected:
  // The row is set after the listing, which resets it to 1. Row 0 stands for the header.
  void ListAllAndSelect(int row) {
    ListAll(Answer::No);
    prompter.Clear();
    surface.row = row;
  }
  std::vector<std::string> LedgerIds() const {
    std::vector<std::string> ids;
    for (const auto& r : state.ledger.Records()) ids.emplace_back(r.TrimmedId());
    return ids;
  }
};

const std::string kDeleteQuestion2 =
    "表示リストの 2 列目データを、データファイルから削除します。\nよろしいですか？";
const std::string kDeleted =
    "データファイルから選択データを削除しました。\n"
    "リストの表示内容を更新する場合には、表示処理を実行させてください。";

TEST_F(DeleteTest, TheHeaderRowCannotBeDeleted) {
  Load({Rec("A")});
  ListAllAndSelect(0);
  // No answer is queued, as the header row is refused before the delete question.
  list.DeleteSelectedRecord();
  EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"選択列が不正です。"});
}

TEST_F(DeleteTest, OfTwoEqualRecordsTheEarlierGoesAndTheGridStays) {
  // Records 2 and 4 agree in ID, handle, memo and date and differ in group alone. Row 4 is
  // selected, but the group is not compared and the first match goes, so the B that remains has
  // group 2.
  Load({Rec("A"), Rec("B", "h", "m", "1", "1996-05-03 09:05:00"), Rec("C"),
        Rec("B", "h", "m", "2", "1996-05-03 09:05:00")});
  ListAllAndSelect(4);
  prompter.QueueAnswers({Answer::Yes});
  list.DeleteSelectedRecord();
  EXPECT_EQ(prompter.MessageTexts(),
            (std::vector<std::string>{
                "表示リストの 4 列目データを、データファイルから削除します。\nよろしいですか？", kDeleted}));
  EXPECT_EQ(prompter.boxes()[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(prompter.boxes()[1].icon, Icon::Information);
  EXPECT_EQ(LedgerIds(), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_EQ(state.ledger.Record(3).Group(), "2");
  EXPECT_EQ(testing::ReadBytes(dir / "vorn.dat").size(), 3u * ledger::kRecordSize);
  EXPECT_EQ(surface.rows.size(), 4u);  // not refreshed
}

TEST_F(DeleteTest, NoKeepsTheRecord) {
  Load({Rec("A"), Rec("B")});
  ListAllAndSelect(2);
  prompter.QueueAnswers({Answer::No});
  list.DeleteSelectedRecord();
  EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{kDeleteQuestion2});
  EXPECT_EQ(LedgerIds(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(DeleteTest, ARecordChangedSinceTheListingIsNotFound) {
  Load({Rec("A"), Rec("B", "h")});
  ListAllAndSelect(2);
  // The grid still holds the old memo. The delete looks for the values as listed, so the changed
  // record no longer matches and stays.
  state.ledger.UpdateRecord(2, Rec("B", "h", "new memo"));
  prompter.QueueAnswers({Answer::Yes});
  list.DeleteSelectedRecord();
  EXPECT_EQ(prompter.MessageTexts(),
            (std::vector<std::string>{kDeleteQuestion2, "選択されているデータと同じ内容のデータが存在しません。"}));
  EXPECT_EQ(state.ledger.RecordCount(), 2);
}

TEST_F(DeleteTest, TheDateMustBeEqualExactly) {
  Load({Rec("A"), Rec("B", "", "", "0", "1996-05-03 09:05:00")});
  ListAllAndSelect(2);
  state.ledger.UpdateRecord(2, Rec("B", "", "", "0", "1996-05-03 09:05:01"));
  prompter.QueueAnswers({Answer::Yes});
  list.DeleteSelectedRecord();
  EXPECT_EQ(prompter.MessageTexts().back(), "選択されているデータと同じ内容のデータが存在しません。");
}

TEST_F(DeleteTest, AnEmptiedLedgerIsReported) {
  Load({Rec("A")});
  ListAllAndSelect(1);
  prompter.QueueAnswers({Answer::Yes});
  list.DeleteSelectedRecord();
  prompter.Clear();
  prompter.QueueAnswers({Answer::Yes});
  // The grid still shows row 1 although its record is gone, so the question is asked again and the
  // empty ledger is reported after the Yes.
  list.DeleteSelectedRecord();
  EXPECT_EQ(prompter.MessageTexts(),
            (std::vector<std::string>{
                "表示リストの 1 列目データを、データファイルから削除します。\nよろしいですか？",
                "vorn.dat にデータがありません"}));
}

TEST_F(DeleteTest, TheDetailFileIsOfferedForDeletion) {
  Load({Rec("A"), Rec("B")});
  std::filesystem::create_directories(dir / "vorn");
  // The detail file is found by the record's ID in the vorn folder. It gets a question of its own,
  // and the closing message follows both answers.
  testing::WriteBytes(dir / "vorn" / "B.TXT", "detail");
  ListAllAndSelect(2);
  prompter.QueueAnswers({Answer::Yes, Answer::Yes});
  list.DeleteSelectedRecord();
  EXPECT_EQ(prompter.MessageTexts(),
            (std::vector<std::string>{kDeleteQuestion2, "詳細データが存在します。\n詳細データも削除しますか？",
                                      kDeleted}));
  EXPECT_FALSE(std::filesystem::exists(dir / "vorn" / "B.TXT"));
}

}  // namespace
}  // namespace vorn::lists
