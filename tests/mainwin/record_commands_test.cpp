// The record commands of the main window through the boxes the user sees and the bytes of
// the data and detail files.
#include "mainwin/record_commands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "capture/capture_state.h"
#include "records_test_support.h"

namespace vorn::mainwin {
namespace {

using ledger::Bytes;
using ledger::Rec;
using platform::Answer;
using platform::Icon;
using testing::ReadBytes;
using testing::Sjis;
using testing::Utf8;
using testing::WriteBytes;
using Texts = std::vector<std::string>;
// A mode is the source of the look-up and whether a handle came with the ID. With a handle, a new
// ID is offered for registration; without one, it is just reported. The default LookUpMode{}
// stands for an ID typed by the user.
constexpr LookUpMode kCaptured{LookUpSource::CaptureList, false};
constexpr LookUpMode kCapturedWithHandle{LookUpSource::CaptureList, true};
constexpr LookUpMode kOnline{LookUpSource::OnlineList, false};
constexpr LookUpMode kOnlineWithHandle{LookUpSource::OnlineList, true};

constexpr std::string_view kIsThisTheRecord =
    "表示データでよろしいですか？\n「いいえ」ボタンを押すと、引き続き検索します。";
constexpr std::string_view kUpdateQuestion =
    "\n\n既に同じＩＤのデータが存在します。\nデータを上記の通りに更新しますか？";

// --- LookUp and the search command ---

TEST(LookUp, AnEmptyLedgerSaysSoExceptForTheCaptureList) {
  RecordsFixture f;
  f.strip.Fill("AAA");
  // A leftover detail text shows that the look-up clears the view even when there is nothing to
  // search.
  f.strip.detail = "old";
  f.LookUp();
  EXPECT_EQ(f.Messages(), Texts{"vorn.dat にはデータがありません"});
  EXPECT_EQ(f.prompter.boxes()[0].icon, Icon::Information);
  EXPECT_EQ(f.strip.focus, "ID");
  EXPECT_EQ(f.strip.detail, "");

  f.prompter.Clear();
  // The capture list brings IDs that are expected to be new, so an empty ledger gives the usual
  // notice for a new ID.
  f.mode = kCaptured;
  f.LookUp();
  EXPECT_EQ(f.Messages(), Texts{"新規ＩＤです。"});
}

TEST(LookUp, ShowsTheRecordOfTheIdWithItsGroupAndDate) {
  RecordsFixture f({Rec("BBB", "別人"), Rec("AAA", "ハンドル", "メモ", "2", "1996-05-03 09:05:00")});
  // The ID is compared without its trailing blank, but the box keeps what was typed. The record
  // sought is the second, so a look-up that stopped at the first would show the wrong handle.
  f.strip.Fill("AAA ");
  f.LookUp();
  EXPECT_TRUE(f.Messages().empty());
  EXPECT_EQ(f.strip.id, "AAA ");  // the typed ID is kept
  EXPECT_EQ(Utf8(f.strip.handle), "ハンドル");
  EXPECT_EQ(Utf8(f.strip.memo), "メモ");
  EXPECT_EQ(Utf8(f.strip.group_label), "★");
  EXPECT_EQ(f.strip.group, 2);
  EXPECT_EQ(f.strip.date_label, "1996-05-03 09:05:00");
}

TEST(LookUp, IncompleteDatesAreShownWithAsterisks) {
  // Missing digits are stored as blanks, and each is shown as an asterisk. The separators stay,
  // and so does the blank between date and time: "    -05-03   :  :  " becomes "****-05-03
  // **:**:**".
  RecordsFixture f({Rec("AAA", "h", "", "0", "    -  -     :  :  "), Rec("BBB", "h", "", "0", "    -05-03   :  :  ")});
  f.strip.Fill("AAA");
  f.LookUp();
  EXPECT_EQ(f.strip.date_label, "****-**-** **:**:**");
  f.strip.Fill("BBB");
  f.LookUp();
  EXPECT_EQ(f.strip.date_label, "****-05-03 **:**:**");
}

// The case of the ID matters: "ABC" misses the record "abc", clears the other boxes and puts the
// focus back on the ID. The search mode ends after a miss as well.
TEST(Search, ByIdFindsOnlyTheExactCase) {
  RecordsFixture f({Rec("abc", "h")});
  f.strip.Fill("ABC");
  f.records.Search();
  EXPECT_EQ(f.Messages(), Texts{"入力ＩＤのデータはありません"});
  EXPECT_EQ(f.strip.focus, "ID");
  EXPECT_EQ(f.strip.handle, "");
  EXPECT_FALSE(f.records.SearchButtonMode());

  f.prompter.Clear();
  f.strip.Fill("abc");
  f.records.Search();
  EXPECT_TRUE(f.Messages().empty());
  EXPECT_EQ(f.strip.handle, "h");
}

// Three of the four handles contain "ろう": A1, C3 and D4. The ID box is left empty so that the
// search goes by handle.
struct HandleSearch : ::testing::Test {
  RecordsFixture f{{Rec("A1", "たろう"), Rec("B2", "はなこ"), Rec("C3", "じろう", "二番"),
                    Rec("D4", "さぶろう", "三番", "3")}};
  void SetUp() override { f.strip.Fill("", "ろう"); }
};

TEST_F(HandleSearch, NoNoYesEndsOnTheThirdHitWithoutAFurtherBox) {
  // The third hit is also the last one. Yes must end the search there, without the notice that
  // nothing more was found.
  f.prompter.QueueAnswers({Answer::No, Answer::No, Answer::Yes});
  f.records.Search();
  EXPECT_EQ(f.Messages(), Texts(3, std::string(kIsThisTheRecord)));
  EXPECT_EQ(f.strip.id, "D4");
  EXPECT_EQ(Utf8(f.strip.handle), "さぶろう");
  EXPECT_EQ(Utf8(f.strip.memo), "三番");
  EXPECT_EQ(Utf8(f.strip.group_label), "○");
}

TEST_F(HandleSearch, NoThreeTimesSaysSoAndClearsEverything) {
  f.prompter.QueueAnswers({Answer::No, Answer::No, Answer::No});
  f.records.Search();
  // One question for each hit, then the closing notice once the records run out.
  Texts expected(3, std::string(kIsThisTheRecord));
  expected.push_back("該当するデータはこれ以上見あたりません。");
  EXPECT_EQ(f.Messages(), expected);
  EXPECT_EQ(f.prompter.boxes().back().icon, Icon::Information);
  EXPECT_EQ(f.strip.id + f.strip.handle + f.strip.memo + f.strip.group_label + f.strip.date_label, "");
  EXPECT_EQ(f.strip.focus, "ID");
}

TEST_F(HandleSearch, NoHitNamesTheHandle) {
  // Without a single hit the message speaks of the handle and the focus goes to the handle box,
  // unlike the notice after the last hit.
  f.strip.Fill("", "ごろう");
  f.records.Search();
  EXPECT_EQ(f.Messages(), Texts{"入力ハンドルのデータはありません"});
  EXPECT_EQ(f.strip.focus, "HAN");
}

TEST(Search, AHandleFragmentMatchesWholeCharactersOnly) {
  // The second byte of "ソ" is the byte of "\".
  RecordsFixture f({Rec("A1", "ソニー")});
  // "ソ" is 83 5C in CP932 and the fragment is the single byte 5C. A plain byte search would hit
  // the second half of the character.
  f.strip.Fill("", "\\");
  f.records.Search();
  EXPECT_EQ(f.Messages(), Texts{"入力ハンドルのデータはありません"});
}

TEST(LookUp, ANewIdFromTheListsIsReportedOrOffered) {
  RecordsFixture f({Rec("AAA", "h")});
  // Without a handle there is nothing to register, so both lists get the bare notice.
  for (const LookUpMode mode : {kCaptured, kOnline}) {
    f.prompter.Clear();
    f.mode = mode;
    f.strip.Fill("NEW");
    f.LookUp();
    EXPECT_EQ(f.Messages(), Texts{"新規ＩＤです。"}) << static_cast<int>(mode.source);
  }
  f.prompter.Clear();
  f.mode = kCapturedWithHandle;
  f.strip.Fill("NEW", "新人");
  f.LookUp();
  // No answer is queued here, which counts as a refusal: the question appears and the ledger keeps
  // its one record.
  EXPECT_EQ(f.Messages(), Texts{"新規ＩＤです。\n登録しますか？"});
  EXPECT_EQ(f.state.ledger.RecordCount(), 1);

  f.prompter.Clear();
  f.prompter.QueueAnswers({Answer::Yes});
  // Group and label are leftovers of an earlier record. The record registered from the list must
  // be written with group 0, and the label must go.
  f.strip.group = 4;
  f.strip.group_label = Sjis("●");
  f.LookUp();
  EXPECT_EQ(f.DataFile(), Bytes({Rec("AAA", "h"), Rec("NEW", "新人", "", "0", std::string(kNowStamp))}));
  EXPECT_EQ(f.strip.date_label, kNowStamp);
  EXPECT_EQ(f.strip.group_label, "");

  f.prompter.Clear();
  // A typed ID that is not in the ledger gets no message at all, since the user may be about to
  // register it.
  f.mode = LookUpMode{};
  f.strip.Fill("OTHER");
  f.LookUp();
  EXPECT_TRUE(f.Messages().empty());
}

TEST(LookUp, FromTheOnlineListAsksToRefreshTheDate) {
  const auto old = Rec("AAA", "ハンドル", "メモ", "1", "1996-05-03 09:05:00");
  RecordsFixture f({old});
  f.mode = kOnline;
  f.strip.Fill("AAA");
  f.LookUp();
  const std::string question =
      "このＩＤ（AAA）は、1996-05-03 09:05:00 に、「ハンドル」というハンドルで登録されています。\n"
      "DATEデータを現在の日時に変更しますか？";
  EXPECT_EQ(f.Messages(), Texts{question});
  // The question was left without a yes, so the file keeps the old date.
  EXPECT_EQ(f.DataFile(), Bytes({old}));

  // Yes refreshes the date at once, without the registration's own question.
  f.prompter.Clear();
  // One answer is queued for one question. If the registration asked again on its own, the second
  // question would show up in the messages and could stop the write.
  f.prompter.QueueAnswers({Answer::Yes});
  f.mode = kOnlineWithHandle;
  f.LookUp();
  EXPECT_EQ(f.Messages(), Texts{question});
  EXPECT_EQ(f.DataFile(), Bytes({Rec("AAA", "ハンドル", "メモ", "1", std::string(kNowStamp))}));
  EXPECT_EQ(f.strip.date_label, kNowStamp);
  EXPECT_EQ(f.state.capture.CallMode, 0);  // the look-up leaves the parse mode alone
}

TEST(LookUp, FromTheOnlineListARecordWithoutHandleIsNotAskedAbout) {
  // The record is known but has no handle, so the question, which quotes the handle, is left out.
  // The handle from the online list gives way to the record's empty one.
  RecordsFixture f({Rec("AAA", "", "メモ")});
  f.mode = kOnlineWithHandle;
  f.strip.Fill("AAA", "オンライン");
  f.LookUp();
  EXPECT_TRUE(f.Messages().empty());
  EXPECT_EQ(f.strip.handle, "");
}

// The hand-over asks for the look-up itself, in the mode of its source and handle: no
// field's change signal is involved.
TEST(HandOver, ClearsTheStripAndLooksUpWithTheModeOfItsSource) {
  // The four combinations of source and handle. The handle alone decides whether the ID is offered
  // for registration; both sources ask alike for a new ID.
  struct Case {
    LookUpSource source;
    const char* handle;
    const char* question;
  } cases[] = {
      {LookUpSource::CaptureList, "", "新規ＩＤです。"},
      {LookUpSource::CaptureList, "新人", "新規ＩＤです。\n登録しますか？"},
      {LookUpSource::OnlineList, "", "新規ＩＤです。"},
      {LookUpSource::OnlineList, "新人", "新規ＩＤです。\n登録しますか？"},
  };
  for (const Case& c : cases) {
    RecordsFixture f({Rec("AAA", "h")});
    // The strip starts with another record, so an empty memo afterwards shows that the hand-over
    // cleared it before looking up.
    f.strip.Fill("OLD", "old", "memo");
    f.records.HandOver(c.source, "NEW", Sjis(c.handle));
    EXPECT_EQ(f.Messages(), Texts{c.question}) << c.handle;
    EXPECT_EQ(f.strip.id, "NEW");
    EXPECT_EQ(f.strip.handle, Sjis(c.handle));
    EXPECT_EQ(f.strip.memo, "");
    EXPECT_EQ(f.state.capture.CallMode, 0);
  }
}

TEST(HandOver, AKnownIdIsShownWithoutAQuestionFromTheCaptureList) {
  // The same ID from the online list would bring the question about its date; from the capture
  // list the record is simply shown.
  RecordsFixture f({Rec("AAA", "ハンドル", "メモ", "2")});
  f.records.HandOver(LookUpSource::CaptureList, "AAA", Sjis("別名"));
  EXPECT_TRUE(f.Messages().empty());
  EXPECT_EQ(f.strip.memo, Sjis("メモ"));
  EXPECT_EQ(f.strip.group_label, Sjis("★"));
  EXPECT_EQ(f.state.capture.CallMode, 0);
}

// A capture list read from an ID pick file, which the commands recognise by its caption. The memos
// run parallel to the list's rows, and row 1 is selected, so the second memo is the one to be
// written.
struct IdPickList : ::testing::Test {
  RecordsFixture f{{Rec("AAA", "h"), Rec("B B", "h")}};
  void SetUp() override {
    f.capture_list.open = true;
    f.capture_list.caption = "(IDPICKﾌｧｲﾙ) pick.lst";
    f.capture_list.selected = 1;
    f.state.capture.PickMemos = {Sjis("Memo1 : 一\r\n"), Sjis("Memo1 : 二\r\n性別 : 女\r\n")};
    f.state.capture.PickCount = 2;
    f.mode = kCaptured;
  }
};

TEST_F(IdPickList, AKnownIdOffersToWriteTheMemosIntoItsDetailFile) {
  // The detail file already has a line, so the test can tell appending from overwriting.
  WriteBytes(f.DetailFile("AAA"), "before\r\n");
  f.prompter.QueueAnswers({Answer::Yes});
  f.strip.Fill("AAA");
  f.LookUp();
  EXPECT_EQ(f.Messages(), Texts{"IDPICKの各種データを、詳細データに書き出しますか？\n"
                                "既に詳細データが存在している場合は、後ろに付け加える形で保存されます。"});
  // The memo already ends with CR LF and one more is added, which leaves an empty line after it in
  // the file. The view is loaded again and shows the old and the new text.
  const std::string expected = "before\r\n" + Sjis("Memo1 : 二\r\n性別 : 女\r\n") + "\r\n";
  EXPECT_EQ(ReadBytes(f.DetailFile("AAA")), expected);
  EXPECT_EQ(f.strip.detail, expected);
}

TEST_F(IdPickList, AnIdWithABlankGetsNoDetailFile) {
  // Yes is given, yet nothing is written: an ID with a blank inside has no detail file, and the
  // user is told so after the question.
  f.prompter.QueueAnswers({Answer::Yes});
  f.strip.Fill("B B");
  f.LookUp();
  EXPECT_EQ(f.Messages().back(), "空白字が含まれているＩＤデータの為、詳細データを使用できません。");
  EXPECT_FALSE(std::filesystem::exists(f.DetailFile("B B")));
}

TEST_F(IdPickList, OtherListsAskNothing) {
  // The memos are still in the state; the caption alone makes the difference.
  f.capture_list.caption = "log.txt";
  f.strip.Fill("AAA");
  f.LookUp();
  EXPECT_TRUE(f.Messages().empty());
}

// --- Register ---

TEST(Register, TheFirstRecordOfAnEmptyLedger) {
  RecordsFixture f;
  // The blanks around the ID and the memo are dropped before the record is written. Group 5 is
  // taken over from the strip, unlike in a registration from a list.
  f.strip.Fill("AAA ", "ハンドル", " メモ ");
  f.strip.group = 5;
  f.records.RegisterCommand();
  EXPECT_TRUE(f.Messages().empty());
  EXPECT_EQ(f.DataFile(), Rec("AAA", "ハンドル", "メモ", "5", std::string(kNowStamp)).ToBytes());
  EXPECT_EQ(f.strip.date_label, kNowStamp);
}

TEST(Register, ANewIdIsAppended) {
  RecordsFixture f({Rec("AAA", "h")});
  // A detail file for this ID exists before the ID is registered. The view is emptied all the
  // same.
  WriteBytes(f.DetailFile("BBB"), "x\r\n");
  f.strip.Fill("BBB", "新人");
  f.strip.detail = "x\r\n";
  f.records.RegisterCommand();
  EXPECT_TRUE(f.Messages().empty());
  EXPECT_EQ(f.DataFile(), Bytes({Rec("AAA", "h"), Rec("BBB", "新人", "", "0", std::string(kNowStamp))}));
  EXPECT_EQ(f.strip.detail, "");
}

// The ledger in memory is older than the file when the command starts. It has to read the file in
// before it decides between adding and updating, or the ID would stand in the file twice.
TEST(Register, AnIdAnotherProcessRegisteredMeanwhileIsUpdatedNotAddedTwice) {
  RecordsFixture f({Rec("AAA", "h")});
  {
    // A second ledger on the same file plays the other process. It appends BBB after the fixture
    // has loaded its single record.
    platform::ScriptedPrompter other_prompter;
    ledger::Ledger other(f.dir.path(), "vorn.dat");
    other.Open(other_prompter, platform::NoUiHooks());
    ASSERT_TRUE(other.AppendRecord(Rec("BBB", "theirs", "", "0", "1996-05-03 09:05:00")));
  }
  f.strip.Fill("BBB", "mine");
  f.prompter.QueueAnswers({Answer::Yes});  // the update question
  f.records.RegisterCommand();
  // The handle is the user's, but the date stays that of the other process, because DateOverwrite
  // is off.
  EXPECT_EQ(f.DataFile(), Bytes({Rec("AAA", "h"), Rec("BBB", "mine", "", "0", "1996-05-03 09:05:00")}));
  EXPECT_EQ(f.state.ledger.RecordCount(), 2);
}

// The strip shows the second record exactly as it is stored, so each test changes just the part it
// is about. The old record is declared before the fixture because the fixture's starting data use
// it.
struct Update : ::testing::Test {
  const ledger::IdRecord old = Rec("AAA", "ハンドル", "メモ", "1", "1996-05-03 09:05:00");
  RecordsFixture f{{Rec("ZZZ", "z"), old}};
  void SetUp() override {
    f.strip.Fill("AAA", "ハンドル", "メモ");
    f.strip.group = 1;
    f.strip.group_label = Sjis("☆");
    f.strip.date_label = "1996-05-03 09:05:00";
  }
  std::string Unchanged() const { return Bytes({Rec("ZZZ", "z"), old}); }
};

TEST_F(Update, UnchangedWithoutDateOverwriteAsksOnlyTheDateQuestion) {
  // Nothing differs, so the command has no update to offer and asks about the date instead. The
  // first run has no answer queued and must leave the file as it was; the second gets a yes.
  f.records.RegisterCommand();
  EXPECT_EQ(f.Messages(), Texts{"既に同じ内容のデータが登録されています。\n"
                                "DATEデータを現在の日時に更新しますか？"});
  EXPECT_EQ(f.DataFile(), Unchanged());

  f.prompter.QueueAnswers({Answer::Yes});
  f.records.RegisterCommand();
  EXPECT_EQ(f.DataFile(), Bytes({Rec("ZZZ", "z"), Rec("AAA", "ハンドル", "メモ", "1", std::string(kNowStamp))}));
  EXPECT_EQ(f.strip.date_label, kNowStamp);
}

TEST_F(Update, UnchangedWithDateOverwriteReportsTheDateAlone) {
  // With this option the new date counts as a change of its own, so even an untouched record
  // brings the update report and not the question about identical data.
  f.state.options.DateOverwrite = 1;
  f.records.RegisterCommand();
  // Reported alone, the old date follows its heading without a blank; after other parts a blank
  // stands between them. The two texts are built separately, so both are checked.
  EXPECT_EQ(f.Messages(), Texts{"【旧ＤＡＴＥ】1996-05-03 09:05:00\n"
                                "　　　変更後 　2026-12-20 04:05:06" + std::string(kUpdateQuestion)});
  EXPECT_EQ(f.DataFile(), Unchanged());
}

TEST_F(Update, GroupToNoneAndAMemoChangeAreReportedAndWritten) {
  f.strip.Fill("AAA", "ハンドル", "新しいメモ");
  f.strip.group = 0;
  f.strip.group_label = "";
  f.prompter.QueueAnswers({Answer::Yes});
  f.records.RegisterCommand();
  // A removed group is reported as an empty new value. The memo's texts are left out of the
  // report, which just says that they changed.
  EXPECT_EQ(f.Messages(), Texts{"【旧グループ】 ☆\n"
                                "　　　変更後 　\n"
                                "【旧メモ　　】 （表示省略）\n"
                                "　　　変更後 　（表示省略）" + std::string(kUpdateQuestion)});
  // Without DateOverwrite the date stays.
  EXPECT_EQ(f.DataFile(), Bytes({Rec("ZZZ", "z"), Rec("AAA", "ハンドル", "新しいメモ", "0", "1996-05-03 09:05:00")}));
  EXPECT_EQ(f.strip.date_label, "1996-05-03 09:05:00");
}

TEST_F(Update, WithDateOverwriteTheDateFollowsTheOtherParts) {
  // The parts come in a fixed order with the date last, and the yes writes all of them together.
  f.state.options.DateOverwrite = 1;
  f.strip.Fill("AAA", "別の名前", "メモ");
  f.prompter.QueueAnswers({Answer::Yes});
  f.records.RegisterCommand();
  EXPECT_EQ(f.Messages(), Texts{"【旧ハンドル】 ハンドル\n"
                                "　　　変更後 　別の名前\n"
                                "【旧ＤＡＴＥ】 1996-05-03 09:05:00\n"
                                "　　　変更後 　2026-12-20 04:05:06" + std::string(kUpdateQuestion)});
  EXPECT_EQ(f.DataFile(), Bytes({Rec("ZZZ", "z"), Rec("AAA", "別の名前", "メモ", "1", std::string(kNowStamp))}));
  EXPECT_EQ(f.strip.date_label, kNowStamp);
}

TEST_F(Update, NoLeavesEverything) {
  f.strip.Fill("AAA", "別の名前", "メモ");
  f.prompter.QueueAnswers({Answer::No});
  f.records.RegisterCommand();
  EXPECT_EQ(f.DataFile(), Unchanged());
  // Records are counted from 1, so this is the second one in memory; a refusal must not leave the
  // new handle there.
  EXPECT_EQ(f.state.ledger.Record(2), old);
}

TEST_F(Update, AFailedWriteIsReportedAndMemoryKeepsTheFile) {
  // A directory in place of the data file makes the write fail with EISDIR, whose system text must
  // appear in the message.
  std::filesystem::remove(f.dir / "vorn.dat");
  std::filesystem::create_directory(f.dir / "vorn.dat");
  f.strip.Fill("AAA", "別の名前", "メモ");
  f.prompter.QueueAnswers({Answer::Yes});
  f.records.RegisterCommand();
  EXPECT_EQ(f.Messages().back(), (f.dir / "vorn.dat").string() + " に書き込めません。\n" +
                                     std::strerror(EISDIR) + "\nデータは更新されていません。");
  // The record in memory still has its old handle. If it were changed although the write failed,
  // memory and file would disagree.
  EXPECT_EQ(f.state.ledger.Record(2), old);
}

TEST(Register, AFullLedgerRefusesEvenAnUpdate) {
  // The ledger is filled to its limit, with the ID to be changed as its first record. An update
  // would not make it longer, but the check for a full ledger comes first and refuses it too.
  std::vector<ledger::IdRecord> records(ledger::kMaxRecords, Rec("X", "x"));
  records[0] = Rec("AAA", "h");
  RecordsFixture f(records);
  const std::string before = f.DataFile();
  f.strip.Fill("AAA", "changed");
  f.records.RegisterCommand();
  EXPECT_EQ(f.Messages(), Texts{"vorn.dat のデータ数が上限に達しています。\n"
                                "別のデータファイルを作成して、そちらでご利用ください。"});
  EXPECT_EQ(f.prompter.boxes()[0].icon, Icon::Warning);
  EXPECT_EQ(f.DataFile(), before);
}

// Registering from the list does two further things: it clears the mark of the selected row and
// writes the pick memo of that row into the new detail file.
TEST(Register, FromTheCaptureListClearsTheRowMarkAndWritesThePickMemo) {
  RecordsFixture f({Rec("AAA", "h")});
  f.capture_list.open = true;
  f.capture_list.caption = "(IDPICKﾌｧｲﾙ) pick.lst";
  f.capture_list.selected = 0;
  f.state.capture.PickMemos = {Sjis("PICK回数 : 3\r\n")};
  f.mode = kCapturedWithHandle;
  f.strip.Fill("NEW", "新人");
  // One yes covers both: for a new ID the memo is written along with the record, without the
  // question a known ID brings.
  f.prompter.QueueAnswers({Answer::Yes});
  f.LookUp();
  EXPECT_EQ(f.capture_list.cleared_rows, std::vector<int>{0});
  const std::string memo = Sjis("PICK回数 : 3\r\n") + "\r\n";
  EXPECT_EQ(ReadBytes(f.DetailFile("NEW")), memo);
  EXPECT_EQ(f.strip.detail, memo);

  // Any other list: only the mark.
  f.capture_list.caption = "log.txt";
  f.strip.Fill("NEW2", "次");
  f.prompter.QueueAnswers({Answer::Yes});
  f.LookUp();
  // The same row was cleared a second time, so the mark goes with any list, while the memo depends
  // on the caption.
  EXPECT_EQ(f.capture_list.cleared_rows, (std::vector<int>{0, 0}));
  EXPECT_FALSE(std::filesystem::exists(f.DetailFile("NEW2")));
}

// --- Delete ---

TEST(Delete, RemovesTheRecordAndClearsTheFields) {
  RecordsFixture f({Rec("AAA", "h", "m"), Rec("BBB", "b")});
  f.strip.Fill("AAA", "h", "m");
  f.strip.group_label = Sjis("☆");
  f.strip.group = 1;
  f.strip.focus = "HAN";
  f.prompter.QueueAnswers({Answer::Yes});
  f.records.Delete();
  EXPECT_EQ(f.Messages(), Texts{"データを削除します。よろしいですか？"});
  EXPECT_EQ(f.DataFile(), Rec("BBB", "b").ToBytes());
  EXPECT_EQ(f.strip.id + f.strip.handle + f.strip.memo + f.strip.group_label, "");
  EXPECT_EQ(f.strip.group, 0);
  EXPECT_EQ(f.strip.focus, "ID");
}

TEST(Delete, NoKeepsRecordAndFields) {
  RecordsFixture f({Rec("AAA", "h", "m")});
  f.strip.Fill("AAA", "h", "m");
  // After a no the strip must stay filled as well, since the record it shows still exists.
  f.prompter.QueueAnswers({Answer::No});
  f.records.Delete();
  EXPECT_EQ(f.DataFile(), Rec("AAA", "h", "m").ToBytes());
  EXPECT_EQ(f.strip.id, "AAA");
}

// --- MemoSearch ---

TEST(MemoSearch, StepsThroughTheHitsUntilYes) {
  RecordsFixture f({Rec("A1", "a", "東京の人"), Rec("B2", "b", "大阪"), Rec("C3", "c", "東京都")});
  // This is the text the fixture's search dialog hands back. It is kept in the state as CP932
  // bytes, so the check turns it into UTF-8 again.
  f.memo_search_answer = "東京";
  // B2 has another memo and brings no question, so the yes meets C3, the second hit.
  f.prompter.QueueAnswers({Answer::No, Answer::Yes});
  f.records.MemoSearch();
  EXPECT_EQ(f.Messages(), Texts(2, std::string(kIsThisTheRecord)));
  EXPECT_EQ(f.strip.id, "C3");
  EXPECT_EQ(Utf8(f.strip.memo), "東京都");
  EXPECT_EQ(Utf8(f.state.MemoSearchText), "東京");
}

// After the last hit both the strip and the remembered text are emptied; after a yes, as in the
// test above, the text is kept. The question has no queued answer and is taken as a no.
TEST(MemoSearch, AfterTheLastHitSaysSoAndForgetsTheText) {
  RecordsFixture f({Rec("A1", "a", "東京の人")});
  f.memo_search_answer = "東京";
  f.records.MemoSearch();
  EXPECT_EQ(f.Messages(), (Texts{std::string(kIsThisTheRecord), "該当するデータは見あたりません。"}));
  EXPECT_EQ(f.strip.id + f.strip.memo, "");
  EXPECT_EQ(f.strip.focus, "ID");
  EXPECT_EQ(f.state.MemoSearchText, "");
}

// "A" is the trail byte of "ア" (83 41): that memo is no hit.
TEST(MemoSearch, TakesNoHalfCharacter) {
  // The second memo has "A" as a character of its own, so the search must pass A1 over and still
  // find B2 with a single question.
  RecordsFixture f({Rec("A1", "a", "アイ"), Rec("B2", "b", "xAy")});
  f.memo_search_answer = "A";
  f.prompter.QueueAnswers({Answer::Yes});
  f.records.MemoSearch();
  EXPECT_EQ(f.Messages(), Texts{std::string(kIsThisTheRecord)});
  EXPECT_EQ(f.strip.id, "B2");
}

// The fixture has no dialog answer set, which stands for a cancelled dialog. The strip must keep
// its contents, because clearing belongs to a search that has begun.
TEST(MemoSearch, ACancelledDialogSearchesNothing) {
  RecordsFixture f({Rec("A1", "a", "東京の人")});
  f.strip.Fill("KEEP");
  f.records.MemoSearch();
  EXPECT_TRUE(f.Messages().empty());
  EXPECT_EQ(f.strip.id, "KEEP");
}

// --- DateCorrection ---

TEST(DateCorrection, NeedsAShownDateOfARecordThatExists) {
  RecordsFixture f({Rec("AAA", "h", "", "0", "    -05-03   :  :  ")});
  // Filling the boxes without a look-up leaves the date label empty, and that is checked before
  // the record is sought.
  f.strip.Fill("AAA", "h");
  f.records.DateCorrection();
  EXPECT_EQ(f.Messages(), Texts{"DATEデータが表示されていません。"});

  f.prompter.Clear();
  f.strip.date_label = "1996-05-03 09:05:00";
  // The ID exists but the handle differs. Both must match, or the correction could go to a record
  // other than the one on the screen.
  f.strip.Fill("AAA", "other");
  f.records.DateCorrection();
  EXPECT_EQ(f.Messages(), Texts{"vorn.dat に該当データが存在しません\n"
                                "「DATEデータの修正」は、データファイルに存在するデータの修正をする機能です。\n"
                                "修正したいデータを表示の上、ご使用ください。"});
  EXPECT_TRUE(f.date_requests.empty());
}

TEST(DateCorrection, HandsTheDialogTheShownDateWithItsAsterisks) {
  RecordsFixture f({Rec("AAA", "h", "", "0", "    -05-03   :  :  ")});
  // The look-up fills the date label that the command requires. The request takes the date as
  // shown, asterisks included, but the ID without its trailing blank.
  f.strip.Fill("AAA ", "h");
  f.LookUp();
  f.records.DateCorrection();
  ASSERT_EQ(f.date_requests.size(), 1u);
  EXPECT_EQ(f.date_requests[0].shown_date, "****-05-03 **:**:**");
  EXPECT_EQ(f.date_requests[0].id, "AAA");
}

// --- Detail window and detail view ---

TEST(DetailWindow, RefusesIdsWithoutADetailFile) {
  const std::string blank = "空白字が含まれているＩＤデータは、詳細ウインドウを使用できません。";
  const std::string unsafe =
      "このＩＤは詳細データのファイル名に使えない文字を含むため、詳細ウインドウを使用できません。";
  const struct {
    const char* id;
    const std::string& message;
  } cases[] = {{"A B", blank}, {"../x", unsafe}, {"../../zz", unsafe}, {"a/b", unsafe}};
  // The refused IDs are all registered with the same handle, so the refusal comes from the ID
  // itself and not from a missing record. An ID becomes part of a file name: a blank has its own
  // message, and a path separator has another.
  RecordsFixture f({Rec("A B", "h"), Rec("../x", "h"), Rec("../../zz", "h"), Rec("a/b", "h")});
  for (const auto& c : cases) {
    f.prompter.Clear();
    f.strip.Fill(c.id, "h");
    f.records.OpenDetailWindow();
    EXPECT_EQ(f.Messages(), Texts{c.message}) << c.id;
  }
  EXPECT_TRUE(f.detail_requests.empty());
}

TEST(DetailWindow, OpensForShownDataThatExistAndReloadsTheViewAfterwards) {
  RecordsFixture f({Rec("AAA", "ハンドル")});
  // The handle on the strip is not the stored one, so the shown data do not exist as a record and
  // the window stays shut.
  f.strip.Fill("AAA", "違う");
  f.records.OpenDetailWindow();
  EXPECT_EQ(f.Messages(), Texts{"vorn.dat に該当データが存在しません\n"
                                "詳細ウインドウは、データファイルに存在するデータのみ使用する事ができます。\n"
                                "データ登録をしてからご使用ください。"});
  EXPECT_TRUE(f.detail_requests.empty());

  f.prompter.Clear();
  f.strip.Fill("AAA", "ハンドル");
  const auto path = f.DetailFile("AAA");
  // The window saves a text; the view shows it once the window has closed.
  RecordCommands records(f.strip, f.capture_list, f.state, f.prompter, platform::NoUiHooks(),
                         {nullptr, nullptr, [&](const DetailWindowRequest& r) {
                            f.detail_requests.push_back(r);
                            WriteBytes(r.detail_file, "saved");
                          }});
  records.OpenDetailWindow();
  ASSERT_EQ(f.detail_requests.size(), 1u);
  EXPECT_EQ(f.detail_requests[0].caption, "AAA ハンドル");
  EXPECT_EQ(f.detail_requests[0].id, "AAA");
  EXPECT_EQ(Utf8(f.detail_requests[0].handle), "ハンドル");
  EXPECT_EQ(f.detail_requests[0].detail_file, path);
  // The callback writes the file before it returns, and the view is loaded after that. The file
  // has no line end, but the view adds one.
  EXPECT_EQ(f.strip.detail, "saved\r\n");
}

// CR, LF and CR LF each end a line and come out as CR LF. A last line without an end gets one,
// while an empty file stays empty and does not become a blank line.
TEST(DetailView, EveryLineEndsWithCrLf) {
  RecordsFixture f;
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"one", "one\r\n"},
      {"one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {"one\ntwo\rthree", "one\r\ntwo\r\nthree\r\n"},
      {"\r\n\r\n", "\r\n\r\n"},
  };
  f.strip.Fill("AAA");
  for (const auto& [file, shown] : cases) {
    WriteBytes(f.DetailFile("AAA"), file);
    f.records.ReloadDetailView();
    EXPECT_EQ(f.strip.detail, shown) << file;
  }
  // A missing file is normal for an ID without details: the old text goes and no message appears.
  std::filesystem::remove(f.DetailFile("AAA"));
  f.strip.detail = "stale";
  f.records.ReloadDetailView();
  EXPECT_EQ(f.strip.detail, "");
  EXPECT_TRUE(f.Messages().empty());
}

// The limit applies to the bytes of the file, not to the shown text. 29,999 bytes are accepted
// although the view adds CR LF and holds 30,001; 30,000 bytes are refused, and the view is emptied
// so that the previous text does not stay.
TEST(DetailView, AFileOf30000BytesIsTooLarge) {
  RecordsFixture f;
  f.strip.Fill("AAA");
  const auto path = f.DetailFile("AAA");
  WriteBytes(path, std::string(29999, 'x'));
  f.records.ReloadDetailView();
  EXPECT_EQ(f.strip.detail, std::string(29999, 'x') + "\r\n");
  EXPECT_TRUE(f.Messages().empty());

  WriteBytes(path, std::string(30000, 'x'));
  f.records.ReloadDetailView();
  EXPECT_EQ(f.strip.detail, "");
  EXPECT_EQ(f.Messages(), Texts{"サイズが大きすぎて、詳細データが読み込めません。\n" + path.string() +
                                " をエディタ等を使って、サイズを小さくしてください。"});
  EXPECT_EQ(f.prompter.boxes()[0].icon, Icon::Warning);
}

TEST(DetailView, TextThatIsNoCp932IsShownAsWellAsPossible) {
  RecordsFixture f;
  f.strip.Fill("AAA");
  // A text saved as UTF-8 by another editor is shown in its characters.
  WriteBytes(f.DetailFile("AAA"), "日本語\n");
  // The text ends in the byte 9E, which as CP932 would start a double-byte character that the line
  // feed cannot complete.
  f.records.ReloadDetailView();
  EXPECT_EQ(Utf8(f.strip.detail), "日本語\r\n");
  // Stray bytes are kept; the view shows them as replacement characters.
  WriteBytes(f.DetailFile("AAA"), "a\x81\n");
  f.records.ReloadDetailView();
  // The lone lead byte must not swallow the line feed behind it, or the line end would be lost.
  EXPECT_EQ(f.strip.detail, "a\x81\r\n");
}

// --- The hourglass ---

// Counts the hourglass and notes whether it was up when a box appeared.
struct BusyDepth final : platform::UiHooks {
  // Begin and end are counted and not just noted, so nested calls are followed and a missing end
  // shows as a depth above 0.
  void BeginBusy() override { ++depth; }
  void EndBusy() override { --depth; }
  int depth = 0;
};

struct BusyNotingPrompter final : platform::ScriptedPrompter {
  explicit BusyNotingPrompter(const BusyDepth& busy) : busy_(busy) {}
  Answer Message(std::string_view text, Icon icon, platform::Buttons buttons) override {
    // The depth is noted before the box is answered, which is the moment the user would see it.
    depth_at_boxes.push_back(busy_.depth);
    return ScriptedPrompter::Message(text, icon, buttons);
  }
  std::vector<int> depth_at_boxes;

 private:
  // Refers to the counter the commands use, so the counter must outlive the prompter.
  const BusyDepth& busy_;
};

TEST(Hourglass, IsDownForEveryBoxAndAfterEveryCommand) {
  RecordsFixture f({Rec("A1", "たろう", "東京"), Rec("B2", "じろう", "東京")});
  BusyDepth busy;
  BusyNotingPrompter prompter(busy);
  // No dialog callbacks are given, so the memo search has to run on the text kept in the state.
  RecordCommands records(f.strip, f.capture_list, f.state, prompter, busy, {});

  // Both handles contain "ろう", so two refusals lead to the closing notice.
  prompter.QueueAnswers({Answer::No, Answer::No});
  f.strip.Fill("", "ろう");
  records.Search();  // two questions, then the closing notice
  f.mode = kOnline;
  prompter.QueueAnswers({Answer::Yes});
  f.strip.Fill("A1");
  records.LookUp(f.mode);  // the date question, then the refresh
  f.mode = LookUpMode{};
  f.state.options.DateOverwrite = 1;
  prompter.QueueAnswers({Answer::Yes});
  records.RegisterCommand();  // the report
  f.state.MemoSearchText = Sjis("東京");
  records.MemoSearch();  // without a dialog: the kept text, a question and the notice
  // One entry of 0 for each box: the hourglass was down whenever the user had to answer.
  EXPECT_EQ(prompter.depth_at_boxes, std::vector<int>(prompter.boxes().size(), 0));
  // Three boxes from the handle search, one from the look-up, one from the registration and three
  // from the memo search, whose text is in both memos: 3 + 1 + 1 + 3 = 8. The count makes sure
  // that the check above did not pass for want of boxes.
  EXPECT_EQ(prompter.boxes().size(), 8u);
  EXPECT_EQ(busy.depth, 0);
}

}  // namespace
}  // namespace vorn::mainwin
