/*
 * Drives register_captured from its first question to the saved data file, and checks each trace
 * it leaves: message boxes, marks in the capture list, ledger records, detail files, meter steps
 * and window calls. A test seeds the data file, sets rules and captured lines, queues the answers
 * and runs. Most tests go through the shared fixture, whose ledger is opened once and kept; those
 * that need a new ledger for each case build their own run. The last tests make writes fail and
 * check what is left in memory and on disk.
 */
#include "tools/bulk_registration.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <utime.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>

#include "bulk_registration_fixture.h"
#include "platform/scripted_prompter.h"
#include "support/failing_device.h"

namespace vorn::tools {
namespace {

using ledger::IdRecord;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testing::ReadBytes;
using testing::Sjis;
using testing::TempDir;
using testing::Utf8;
using testing::WriteBytes;
using Outcome = RegistrationResult::Outcome;

// The stamp of the time set in the fixture's clock; the two must be changed together.
constexpr std::string_view kNow = "2026-12-20 04:05:06";
const std::string kAllQuestion =
    "取込された全データの登録処理を行います。\nハンドルが無いデータについては、無視します。";

std::string Report(int added) {
  return "登録処理を終了しました。\n新規データは " + std::to_string(added) + " 件でした。";
}

// Both arguments describe the stored record, not the captured line: the question shows the handle
// that would be lost.
std::string Overwrite(std::string_view id, std::string_view handle) {
  return std::string(id) + " " + std::string(handle) +
         "\n上記データと同じＩＤが取得データ中にありました。\n設定にそって上書きしますか？";
}

// Holds everything a run needs, with one ledger that stays open for the whole test. Successive
// calls of Run therefore build on each other's records and list marks.
class BulkRegistrationTest : public ::testing::Test {
 protected:
  // Call this before anything that opens the shared ledger, since a ledger already open is not
  // read again.
  void Seed(const std::vector<IdRecord>& records) { WriteBytes(dir / "vorn.dat", Bytes(records)); }

  // Opens the ledger on first use, which leaves a test time to seed the file. Without a seeded
  // file the open succeeds too and gives an empty ledger. It also creates the detail folder
  // "vorn".
  ledger::Ledger& Ledger() {
    if (!ledger_) {
      ledger_.emplace(dir.path(), "vorn.dat");
      EXPECT_EQ(ledger_->Open(prompter, platform::NoUiHooks()), ledger::LoadResult::Loaded);
    }
    return *ledger_;
  }

  // Runs the registration; the first question is answered OK, then `answers` follow.
  RegistrationResult Run(RegisterMode mode, std::initializer_list<Answer> answers = {}) {
    // The ledger is opened before the prompter is cleared, so that `Texts()` afterwards holds only
    // the boxes of the run itself.
    Ledger();
    prompter.Clear();
    prompter.Queue(Answer::Ok);
    for (Answer a : answers) prompter.Queue(a);
    RegistrationRun run{*ledger_, list, memos, caption, rules, top_window_on, prompter, clock,
                        platform::NoUiHooks(), meter, windows,
                        [this](int k) { return selected.count(k) > 0; }, {}};
    return register_captured(mode, run);
  }

  // Records are numbered from 1, while list lines are numbered from 0.
  const IdRecord& Record(int k) { return Ledger().Record(k); }
  std::vector<std::string> Texts() const { return prompter.MessageTexts(); }
  std::string Handle(int k) { return Utf8(Record(k).TrimmedHandle()); }

  // Declared before the ledger, so it is destroyed after it: the folder is still there when the
  // ledger goes away.
  TempDir dir;
  platform::ScriptedPrompter prompter;
  text::FixedClock clock{{2026, 12, 20, 4, 5, 6}};
  TestCaptureList list;
  capture::PickMemoList memos;
  // Runs finish without a file at this path, except with LogListDateSave 2, which needs the file's
  // time stamp.
  std::string caption = "/logs/today.log";
  ledger::CaptureRules rules;
  bool top_window_on = false;
  RecordingMeter meter;
  RecordingWindows windows;
  // Indexes of the selected lines, counted from 0; only the Selected mode depends on them here.
  std::set<int> selected;

 private:
  std::optional<ledger::Ledger> ledger_;
};

TEST_F(BulkRegistrationTest, CancelAtTheFirstQuestionChangesNothing) {
  Seed({Rec("OLD00001", "old")});
  list.lines = {New("NEW00001", "new")};
  Ledger();
  prompter.Queue(Answer::Cancel);
  // Built by hand because Run would answer the first question with OK. The selection callback can
  // stay empty, as mode All does not depend on it.
  RegistrationRun run{Ledger(), list, memos, caption, rules, false, prompter, clock,
                      platform::NoUiHooks(), meter, windows, {}, {}};
  EXPECT_EQ(register_captured(RegisterMode::All, run).outcome, Outcome::Cancelled);
  EXPECT_EQ(Texts(), std::vector<std::string>{kAllQuestion});
  EXPECT_EQ(prompter.boxes()[0].icon, Icon::Information);
  EXPECT_EQ(prompter.boxes()[0].buttons, Buttons::OkCancel);
  EXPECT_EQ(list.lines[0], New("NEW00001", "new"));
  EXPECT_EQ(Ledger().RecordCount(), 1);
  // No meter and no window calls: the question comes before the windows are disabled, so a cancel
  // has nothing to undo.
  EXPECT_TRUE(meter.calls.empty());
  EXPECT_TRUE(windows.calls.empty());
}

TEST_F(BulkRegistrationTest, TheQuestionNamesTheMode) {
  EXPECT_EQ(registration_messages::Question(RegisterMode::Unregistered),
            "未登録データ（■ﾏｰｸﾃﾞｰﾀ）の登録処理を行います。\nハンドルが無いデータについては、無視します。");
  EXPECT_EQ(registration_messages::Question(RegisterMode::Selected),
            "選択されているデータの登録処理を行います。\nハンドルが無いデータについては、無視します。");
}

// LogListInfo -1 brings up the overwrite question in the tests below, but only for an ID already
// in the ledger. Here there is none, so just the opening question and the report appear.
TEST_F(BulkRegistrationTest, AnEmptyLedgerTakesTheFirstLineAsRecordOneWithoutAQuestion) {
  rules.LogListInfo = -1;
  list.lines = {New("NEW00001", "はんどる")};
  const auto result = Run(RegisterMode::All);
  EXPECT_EQ(result.outcome, Outcome::Finished);
  EXPECT_EQ(result.added, 1);
  ASSERT_EQ(Ledger().RecordCount(), 1);
  EXPECT_EQ(Record(1), IdRecord::Make("NEW00001", Sjis("はんどる"), "", "0", kNow));
  EXPECT_EQ(Texts(), (std::vector<std::string>{kAllQuestion, Report(1)}));
  // Only the three mark bytes are blanked (two for "■", one blank); the rest of the line must stay
  // byte for byte.
  EXPECT_EQ(list.lines[0], "   " + New("NEW00001", "はんどる").substr(3));
  EXPECT_EQ(ReadBytes(dir / "vorn.dat"), Bytes({Record(1)}));
}

// The first line adds record 2 and the second finds it and overwrites its handle, so one record is
// added from two marked lines. This needs the lookup by ID to see new records before the file is
// saved.
TEST_F(BulkRegistrationTest, ModeZeroFindsTheRecordItAddedEarlierInTheSameRun) {
  rules.LogListOverWrite = 0;
  rules.LogListHandle = -1;
  Seed({Rec("OTHER001", "x")});
  list.lines = {New("NEW00001", "first"), New("NEW00001", "second")};
  const auto result = Run(RegisterMode::All);
  EXPECT_EQ(result.added, 1);
  ASSERT_EQ(Ledger().RecordCount(), 2);
  EXPECT_EQ(Handle(2), "second");
  EXPECT_EQ(Texts().back(), Report(1));
}

// The mark alone decides in this mode, so KNOWN001 ends up in the ledger twice: record 1 keeps
// "stored" and record 4 holds "c".
TEST_F(BulkRegistrationTest, ModeOneNeverSearches) {
  Seed({Rec("KNOWN001", "stored")});
  // A stale mark on a known ID and the same new ID twice: every "■" line is a new record.
  list.lines = {New("NEW00001", "a"), New("NEW00001", "b"), New("KNOWN001", "c"),
                Known("KNOWN001", "d")};
  const auto result = Run(RegisterMode::Unregistered);
  EXPECT_EQ(result.added, 3);
  ASSERT_EQ(Ledger().RecordCount(), 4);
  EXPECT_EQ(Handle(2), "a");
  EXPECT_EQ(Handle(3), "b");
  EXPECT_EQ(Handle(4), "c");
  EXPECT_EQ(Handle(1), "stored");
  EXPECT_EQ(list.lines[3], Known("KNOWN001", "d"));  // not taken in mode 1
}

TEST_F(BulkRegistrationTest, LinesWithoutAHandleAreSkippedAndKeepTheirMark) {
  list.lines = {New("NEW00001", ""), New("NEW00002", "h")};
  // The modes run one after the other on the same list. The first run adds NEW00002 and clears its
  // mark, so the second finds no marked line with a handle and adds 0.
  for (RegisterMode mode : {RegisterMode::All, RegisterMode::Unregistered}) {
    const auto result = Run(mode);
    EXPECT_EQ(list.lines[0], New("NEW00001", ""));
    EXPECT_EQ(Ledger().FindById("NEW00001"), std::nullopt);
    EXPECT_EQ(result.added, mode == RegisterMode::All ? 1 : 0);
  }
}

TEST_F(BulkRegistrationTest, ModeTwoTakesOnlySelectedLines) {
  list.lines = {New("NEW00001", "a"), New("NEW00002", "b"), New("NEW00003", "")};
  // Index 0 has a handle but is not selected, and index 2 is selected but has no handle, so only
  // index 1 is taken.
  selected = {1, 2};
  const auto result = Run(RegisterMode::Selected);
  EXPECT_EQ(result.added, 1);
  EXPECT_EQ(Record(1).TrimmedId(), "NEW00002");
  EXPECT_EQ(list.lines[0], New("NEW00001", "a"));
  EXPECT_EQ(list.lines[2], New("NEW00003", ""));
}

// The ID is in the ledger whatever the answer is, so the mark goes even though the record keeps
// its handle.
TEST_F(BulkRegistrationTest, NoAtTheOverwriteQuestionClearsTheMarkAndLeavesTheRecord) {
  rules.LogListOverWrite = 0;
  rules.LogListHandle = -1;
  rules.LogListInfo = -1;
  Seed({Rec("KNOWN001", "stored")});
  list.lines = {New("KNOWN001", "captured")};
  Run(RegisterMode::All, {Answer::No});
  EXPECT_EQ(Texts(), (std::vector<std::string>{kAllQuestion, Overwrite("KNOWN001", "stored"), Report(0)}));
  EXPECT_EQ(prompter.boxes()[1].icon, Icon::Question);
  EXPECT_EQ(prompter.boxes()[1].buttons, Buttons::YesNoCancel);
  EXPECT_EQ(Handle(1), "stored");
  EXPECT_EQ(list.lines[0], Known("KNOWN001", "captured"));
}

// Cancel here ends the loop but is no rollback: NEW00001, added before the question, is reported
// and saved. The line after the question is not reached and keeps its mark.
TEST_F(BulkRegistrationTest, CancelAtTheOverwriteQuestionStopsAndSavesWhatWasDone) {
  rules.LogListInfo = -1;
  Seed({Rec("KNOWN001", "stored")});
  list.lines = {New("NEW00001", "a"), New("KNOWN001", "b"), New("NEW00002", "c")};
  const auto result = Run(RegisterMode::All, {Answer::Cancel});
  EXPECT_EQ(result.added, 1);
  EXPECT_EQ(Texts().back(), Report(1));
  EXPECT_EQ(list.lines[1], Known("KNOWN001", "b"));  // cleared before the question
  EXPECT_EQ(list.lines[2], New("NEW00002", "c"));
  EXPECT_EQ(ReadBytes(dir / "vorn.dat"), Bytes({Rec("KNOWN001", "stored"), Record(2)}));
  EXPECT_EQ(meter.calls, (std::vector<std::string>{"show red", "close"}));  // no final 100
}

// LogListOverWrite -1 makes known IDs ignored. The question still appears for each of them, and a
// Yes changes nothing although LogListHandle -1 would replace the handle.
TEST_F(BulkRegistrationTest, IgnoringKnownIdsStillAsksAndYesLeavesTheRecord) {
  rules.LogListOverWrite = -1;
  rules.LogListHandle = -1;
  rules.LogListInfo = -1;
  Seed({Rec("KNOWN001", "stored"), Rec("KNOWN002", "stored2")});
  list.lines = {Known("KNOWN001", "x"), Known("KNOWN002", "y")};
  Run(RegisterMode::All, {Answer::Yes, Answer::Yes});
  EXPECT_EQ(Texts(), (std::vector<std::string>{kAllQuestion, Overwrite("KNOWN001", "stored"),
                                               Overwrite("KNOWN002", "stored2"), Report(0)}));
  EXPECT_EQ(Handle(1), "stored");
  EXPECT_EQ(Handle(2), "stored2");
}

TEST_F(BulkRegistrationTest, NewRecordsTakeMemoGroupAndDateFromTheRules) {
  // In the rows, memo_save 0 stores the line's label as the memo and -1 leaves it blank. date_save
  // 0 takes the time of the run and 1 the date columns of the line. The group number is stored as
  // text.
  struct Case {
    int memo_save, date_save, group;
    std::string line;
    IdRecord expected;
  };
  const std::vector<Case> cases = {
      {-1, 0, 0, New("A1", "h"), IdRecord::Make("A1", "h", "", "0", kNow)},
      {0, 0, 3, New("A1", "h"), IdRecord::Make("A1", "h", "PCV OLT", "3", kNow)},
      {-1, 1, 0, New("A1", "h", "1995-01-02", "03:04:05"),
       IdRecord::Make("A1", "h", "", "0", "1995-01-02 03:04:05")},
      {-1, 1, 0, New("A1", "h", "    -01-02", "  :  :  "),
       IdRecord::Make("A1", "h", "", "0", "    -01-02   :  :  ")},
      // A shortened line has no date columns; a foreign date is never stored as it stands.
      {-1, 1, 0, Sjis("■ ") + "    A1       h", IdRecord::Make("A1", "h", "", "0", "    -  -     :  :  ")},
      {-1, 1, 0, New("A1", "h", "1995/01/02", "03.04.05"),
       IdRecord::Make("A1", "h", "", "0", "    -  -     :  :  ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    // A folder and a ledger for each case, so the new record is always record 1 and the file holds
    // nothing else.
    TempDir fresh;
    ledger::Ledger ledger(fresh.path(), "vorn.dat");
    ASSERT_EQ(ledger.Open(prompter, platform::NoUiHooks()), ledger::LoadResult::Loaded);
    rules.LogListMemoSave = c.memo_save;
    rules.LogListDateSave = c.date_save;
    rules.LogListGpNo = c.group;
    list.lines = {c.line};
    prompter.Clear();
    prompter.Queue(Answer::Ok);
    RegistrationRun run{ledger, list, memos, caption, rules, false, prompter, clock,
                        platform::NoUiHooks(), meter, windows, {}, {}};
    register_captured(RegisterMode::All, run);
    ASSERT_EQ(ledger.RecordCount(), 1);
    EXPECT_EQ(ledger.Record(1), c.expected);
    // The date starts at byte 55 and a record is 74 bytes long, so in a file of one record exactly
    // the 19 bytes of the stamp remain.
    EXPECT_TRUE(text::HasDateStampShape(ReadBytes(fresh / "vorn.dat").substr(55)));
  }
}

// A captured date without the date-stamp shape, copied into record 1, would make the next
// start take the current ledger for the old format and convert it into garbage.
TEST_F(BulkRegistrationTest, ForeignCapturedDatesNeverReachTheDataFile) {
  rules.LogListDateSave = 1;
  rules.LogListOverWrite = 0;
  rules.LogListDate = -1;
  Seed({});
  // The first date has the stored shape and is kept. The second has slashes and dots and becomes a
  // blank stamp.
  list.lines = {New("NEW00001", "n", "1995-01-02", "03:04:05"), New("NEW00002", "n", "1995/01/02", "03.04.05")};
  Run(RegisterMode::All);
  EXPECT_EQ(Record(1).Date(), "1995-01-02 03:04:05");
  EXPECT_EQ(Record(2).Date(), "    -  -     :  :  ");
  // NEW00001 is known by now, so this date arrives through the merge, which must apply the same
  // check of the shape as adding does.
  list.lines = {Known("NEW00001", "n", "96-5-3", "9:05")};
  Run(RegisterMode::All);  // a merged date too
  const std::string saved = ReadBytes(dir / "vorn.dat");
  // Two records of 74 bytes.
  ASSERT_EQ(saved.size(), 148u);
  EXPECT_EQ(saved.substr(55, 19), "    -  -     :  :  ");
  // The file is opened twice, so a change made by the first start would also show up in what the
  // second one reads. Neither may ask anything or alter a byte.
  for (int start = 0; start < 2; ++start) {
    ledger::Ledger again(dir.path(), "vorn.dat");
    platform::ScriptedPrompter quiet;
    ASSERT_EQ(again.Open(quiet, platform::NoUiHooks()), ledger::LoadResult::Loaded);
    EXPECT_TRUE(quiet.boxes().empty());
    EXPECT_EQ(ReadBytes(dir / "vorn.dat"), saved);
  }
}

// With LogListDateSave 2 each taken line gets the source file's modification time, whether it adds
// a record or merges into one. The 1995 dates in the lines must not show up.
TEST_F(BulkRegistrationTest, TheFileTimeStampDatesTheRun) {
  rules.LogListDateSave = 2;
  rules.LogListOverWrite = 0;
  rules.LogListDate = -1;
  const auto log = dir / "today.log";
  WriteBytes(log, "x");
  const std::time_t stamp = 830000000;  // 1996-04-20 11:33:20 UTC
  utimbuf times{stamp, stamp};
  ASSERT_EQ(::utime(log.c_str(), &times), 0);
  // Converted to local time by the same functions the program has, so the test does not depend on
  // the time zone of the machine.
  const std::string expected = text::DateStamp(text::ToLocal(stamp));
  Seed({Rec("KNOWN001", "k")});
  // The source path is the caption without its leading mark, so all three captions must lead to
  // the same file. The ledger stays open between rounds: from the second round on NEW00001 is
  // known and is merged.
  for (const std::string& mark : {std::string(), std::string("(IDPICKﾌｧｲﾙ) "), std::string("(VORNﾃﾞｰﾀﾌｧｲﾙ) ")}) {
    caption = mark + log.string();
    list.lines = {New("NEW00001", "n", "1995-01-01"), Known("KNOWN001", "k", "1995-01-01")};
    Run(RegisterMode::All);
    EXPECT_EQ(Ledger().Record(1).Date(), expected) << caption;
    EXPECT_EQ(Ledger().Record(Ledger().RecordCount()).Date(), expected) << caption;
  }
}

// The time stamp is fetched after the question is answered but before the first window is disabled
// or the first line is taken. When that fails, list, ledger and windows are untouched.
TEST_F(BulkRegistrationTest, AVanishedSourceFileStopsBeforeAnythingChanges) {
  rules.LogListDateSave = 2;
  caption = (dir / "gone.log").string();
  list.lines = {New("NEW00001", "n")};
  const auto result = Run(RegisterMode::All);
  EXPECT_EQ(result.outcome, Outcome::SourceMissing);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         kAllQuestion, caption +
                                           " が見つからないため、ﾌｧｲﾙのタイムスタンプを取得できません。\n"
                                           "登録処理は行いませんでした。"}));
  EXPECT_EQ(prompter.boxes()[1].icon, Icon::Warning);
  EXPECT_EQ(list.lines[0], New("NEW00001", "n"));
  EXPECT_EQ(Ledger().RecordCount(), 0);
  EXPECT_TRUE(windows.calls.empty());
}

TEST_F(BulkRegistrationTest, MergeRulesApplyFieldByField) {
  rules.LogListOverWrite = 0;
  rules.LogListHandle = -1;
  rules.LogListMemo = -1;
  rules.LogListGp = -1;
  rules.LogListGpNo = 7;
  rules.LogListDate = -1;
  list.lines = {Known("KNOWN001", "new"), Known("KNOWN002", "new2")};
  // With -1 the label replaces a stored memo; with 0 it only fills an empty one. Record 1
  // therefore ends with "PCV OLT" or "memo", while record 2, which has no memo, gets the label in
  // both rounds.
  for (int memo_opt : {-1, 0}) {
    rules.LogListMemoOpt = memo_opt;
    Seed({Rec("KNOWN001", "old", "memo", "2"), Rec("KNOWN002", "old2", "", "2")});
    // Each round seeds the file again and needs a ledger that reads it; the shared one would keep
    // the records of the first round.
    ledger::Ledger ledger(dir.path(), "vorn.dat");
    ASSERT_EQ(ledger.Open(prompter, platform::NoUiHooks()), ledger::LoadResult::Loaded);
    prompter.Clear();
    prompter.Queue(Answer::Ok);
    RegistrationRun run{ledger, list, memos, caption, rules, false, prompter, clock,
                        platform::NoUiHooks(), meter, windows, {}, {}};
    EXPECT_EQ(register_captured(RegisterMode::All, run).added, 0);
    EXPECT_EQ(ledger.Record(1),
              IdRecord::Make("KNOWN001", "new", memo_opt == -1 ? "PCV OLT" : "memo", "7", kNow));
    EXPECT_EQ(ledger.Record(2), IdRecord::Make("KNOWN002", "new2", "PCV OLT", "7", kNow));
    EXPECT_EQ(ReadBytes(dir / "vorn.dat"), Bytes({ledger.Record(1), ledger.Record(2)}));
  }
}

// LogListHanOpt 0 writes the handle that is being replaced into the ID's detail file. KNOWN002
// already has the captured handle, so nothing is lost and no file is made.
TEST_F(BulkRegistrationTest, MoveToDetailModeKeepsADifferentOldHandle) {
  rules.LogListOverWrite = 0;
  rules.LogListHandle = -1;
  rules.LogListHanOpt = 0;
  Seed({Rec("KNOWN001", "旧ハンドル"), Rec("KNOWN002", "same")});
  list.lines = {Known("KNOWN001", "new"), Known("KNOWN002", "same")};
  Run(RegisterMode::All);
  EXPECT_EQ(Handle(1), "new");
  EXPECT_EQ(ReadBytes(dir / "vorn" / "KNOWN001.TXT"), Sjis("旧ハンドル") + "\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "vorn" / "KNOWN002.TXT"));
}

TEST_F(BulkRegistrationTest, PlainHandleOverwriteWritesNoDetail) {
  rules.LogListOverWrite = 0;
  rules.LogListHandle = -1;
  Seed({Rec("KNOWN001", "old")});
  list.lines = {Known("KNOWN001", "new")};
  Run(RegisterMode::All);
  EXPECT_EQ(Handle(1), "new");
  EXPECT_FALSE(std::filesystem::exists(dir / "vorn" / "KNOWN001.TXT"));
}

// Only days are compared: a line from the same day does not replace, even at an earlier time. A
// stored date without a year gives way to anything, even to a blank date. A line without a year
// cannot be shown to be older than a full stored date, and a stored date that is not in the
// calendar is kept.
TEST(OlderDateRuleTest, ReplacesOnlyWithAnOlderDay) {
  const std::string stored = "1996-05-01 10:00:00";
  struct Case {
    std::string stored, line_date, line_time;
    bool replaces;
  };
  const std::vector<Case> cases = {
      {stored, "1996-04-30", "23:59:59", true},
      {stored, "1996-05-01", "00:00:00", false},
      {stored, "1996-05-01", "23:59:59", false},
      {stored, "1996-05-02", "00:00:00", false},
      {stored, "1997-01-01", "00:00:00", false},
      {stored, "1995-12-31", "  :  :  ", true},
      {stored, "    -04-30", "  :  :  ", false},  // the line lacks the year
      {stored, "    -  -  ", "  :  :  ", false},
      {"    -05-01 10:00:00", "1999-12-31", "00:00:00", true},  // blank stored year
      {"    -  -     :  :  ", "    -  -  ", "  :  :  ", true},
      {"1996-02-30 10:00:00", "1990-01-01", "00:00:00", false},  // not a calendar date
  };
  for (const auto& c : cases) {
    const std::string line = Known("A1", "h", c.line_date, c.line_time);
    // Columns 38 to 56 hold the date, a blank and the time, 19 bytes in the shape of a stored
    // stamp.
    const std::string new_date = std::string(text::Columns(line, 38, 56));
    EXPECT_EQ(OlderDateReplaces(c.stored, new_date, line), c.replaces)
        << c.stored << " <- " << c.line_date;
  }
}

TEST_F(BulkRegistrationTest, TheOlderDateRuleLooksAtTheLineEvenForTheRunDate) {
  rules.LogListOverWrite = 0;
  rules.LogListDate = -1;
  rules.LogListDateOpt = 0;
  rules.LogListDateSave = 0;  // the run date (2026) is never older than a stored day
  Seed({Rec("KNOWN001", "h", "", "0", "1996-05-01 10:00:00"),
        Rec("KNOWN002", "h", "", "0", "    -05-01 10:00:00"),
        Rec("KNOWN003", "h", "", "0", "    -  -     :  :  ")});
  list.lines = {Known("KNOWN001", "h", "1990-01-01"), Known("KNOWN002", "h", "    -  -  "),
                Known("KNOWN003", "h", "    -  -  ")};
  Run(RegisterMode::All);
  // The line's day in 1990 is older than the stored one, but the date to be written is the run
  // date of 2026, so the record keeps its own. The two records without a year take the run date.
  EXPECT_EQ(Record(1).Date(), "1996-05-01 10:00:00");
  EXPECT_EQ(Record(2).Date(), kNow);
  EXPECT_EQ(Record(3).Date(), kNow);
}

TEST_F(BulkRegistrationTest, AFullLedgerPutsTheMarkBackAndStops) {
  std::vector<IdRecord> records;
  // Filled to the limit, with IDs counted from 0 and records from 1: ID5 is record 6.
  for (int i = 0; i < ledger::kMaxRecords; ++i) records.push_back(Rec("ID" + std::to_string(i), "h"));
  Seed(records);
  rules.LogListOverWrite = 0;
  rules.LogListHandle = -1;
  // The first line needs no room and is merged, the second meets the limit, and the third must not
  // be reached.
  list.lines = {Known("ID5", "merged"), New("NEW00001", "n"), New("NEW00002", "m")};
  const auto result = Run(RegisterMode::All);
  EXPECT_EQ(result.added, 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         kAllQuestion,
                         "vorn.dat のデータ数が上限に達しています。\n別のデータファイルを作成して、そちらでご利用ください。",
                         Report(0)}));
  EXPECT_EQ(prompter.boxes()[1].icon, Icon::Warning);
  EXPECT_EQ(list.lines[1], New("NEW00001", "n"));
  EXPECT_EQ(list.lines[2], New("NEW00002", "m"));
  EXPECT_EQ(Handle(6), "merged");
  // The merge made before the stop is saved: record 6 starts after five records of 74 bytes.
  EXPECT_EQ(ReadBytes(dir / "vorn.dat").substr(5 * 74, 74), Record(6).ToBytes());
}

// Memos belong to list lines by position, so memos[1] is the text of the second line. A known ID
// gets its text whether the answer is Yes or No; only the line without a handle, which is not
// taken, gets none. One more line break is added after each text, hence the doubled CR LF.
TEST_F(BulkRegistrationTest, AnIdPickListWritesEachTakenLinesDetailText) {
  rules.LogListIdpickOpt = -1;
  rules.LogListInfo = -1;
  caption = "(IDPICKﾌｧｲﾙ) /x/pick.lst";
  Seed({Rec("KNOWN001", "k"), Rec("KNOWN002", "k2")});
  list.lines = {New("NEW00001", "n"), Known("KNOWN001", "k"), Known("KNOWN002", "k2"),
                New("NEW00002", "")};
  memos = {Sjis("Memo1 : あ\r\n"), "m2\r\n", "m3\r\n", "m4\r\n"};
  Run(RegisterMode::All, {Answer::Yes, Answer::No});
  EXPECT_EQ(ReadBytes(dir / "vorn" / "NEW00001.TXT"), Sjis("Memo1 : あ\r\n") + "\r\n");
  EXPECT_EQ(ReadBytes(dir / "vorn" / "KNOWN001.TXT"), "m2\r\n\r\n");  // ignored known ID
  EXPECT_EQ(ReadBytes(dir / "vorn" / "KNOWN002.TXT"), "m3\r\n\r\n");  // answered No
  EXPECT_FALSE(std::filesystem::exists(dir / "vorn" / "NEW00002.TXT"));  // not taken
}

// Each run lacks one condition. In the first the option is off; in the second the mark stands at
// the end of the caption, where it does not count.
TEST_F(BulkRegistrationTest, DetailTextsNeedTheOptionAndAnIdPickCaption) {
  Seed({});
  memos = {"m1\r\n"};
  list.lines = {New("NEW00001", "n")};
  rules.LogListIdpickOpt = 0;
  caption = "(IDPICKﾌｧｲﾙ) /x/pick.lst";
  Run(RegisterMode::All);
  rules.LogListIdpickOpt = -1;
  caption = "/x/pick.lst (IDPICKﾌｧｲﾙ)";
  list.lines = {New("NEW00002", "n")};
  Run(RegisterMode::All);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "vorn"));
}

TEST_F(BulkRegistrationTest, DetailFilesThatCannotBeWrittenAreReportedOnce) {
  rules.LogListIdpickOpt = -1;
  caption = "(IDPICKﾌｧｲﾙ) /x/pick.lst";
  Seed({});
  // Opening the ledger creates the folder "vorn", which must exist before directories can be made
  // inside it.
  Ledger();
  // A directory under the detail file's name makes the write fail for every user, root included,
  // which taking away permissions would not.
  std::filesystem::create_directory(dir / "vorn" / "NEW00001.TXT");
  std::filesystem::create_directory(dir / "vorn" / "NEW00002.TXT");
  list.lines = {New("NEW00001", "a"), New("NEW00002", "b"), New("NEW00003", "c")};
  memos = {"1", "2", "3"};
  const auto result = Run(RegisterMode::All);
  EXPECT_EQ(result.added, 3);
  EXPECT_EQ(result.detail_failures, 2);
  // One box covers both failures, with their count and the path of the first. The third note is
  // still written and all three records are added.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         kAllQuestion,
                         "詳細データ 2 件を書き込めませんでした。\n" + (dir / "vorn" / "NEW00001.TXT").string(),
                         Report(3)}));
  EXPECT_EQ(ReadBytes(dir / "vorn" / "NEW00003.TXT"), "3\r\n");
}

// The two merged lines change records but do not count, so the report says 1 for three taken
// lines.
TEST_F(BulkRegistrationTest, TheEndReportCountsAddedRecordsOnly) {
  rules.LogListOverWrite = 0;
  rules.LogListHandle = -1;
  Seed({Rec("KNOWN001", "k"), Rec("KNOWN002", "k")});
  list.lines = {Known("KNOWN001", "x"), New("NEW00001", "n"), Known("KNOWN002", "y")};
  EXPECT_EQ(Run(RegisterMode::All).added, 1);
  EXPECT_EQ(Texts().back(), Report(1));
  EXPECT_EQ(prompter.boxes().back().icon, Icon::Information);
}

// Nothing to register is still a complete run: the meter goes straight to 100, and the saved file
// must come out with the same bytes.
TEST_F(BulkRegistrationTest, AnEmptyListReportsNothingNewAndRewritesTheLedgerUnchanged) {
  const std::vector<IdRecord> records = {Rec("KNOWN001", "k"), Rec("KNOWN002", "k")};
  Seed(records);
  const auto result = Run(RegisterMode::All);
  EXPECT_EQ(result.added, 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kAllQuestion, Report(0)}));
  EXPECT_EQ(ReadBytes(dir / "vorn.dat"), Bytes(records));
  EXPECT_EQ(meter.calls, (std::vector<std::string>{"show red", "100", "close"}));
}

TEST_F(BulkRegistrationTest, TheMeterMovesInWholePercents) {
  // Lines without a handle are skipped, yet they move the meter: it follows the position in the
  // list, not the records taken.
  for (int i = 0; i < 250; ++i) list.lines.push_back(Known("X" + std::to_string(i), ""));
  Run(RegisterMode::All);
  // step = 250 / 100 = 2.5, to the even neighbour 2: percents at i = 3, 5, 7, ...
  ASSERT_GE(meter.calls.size(), 4u);
  EXPECT_EQ(meter.calls[0], "show red");
  EXPECT_EQ(meter.calls[1], "0");
  EXPECT_EQ(meter.calls[2], "1");
  // With 124 steps counted up from 0 the value passes 100 before the list ends, so it has to be
  // capped.
  EXPECT_EQ(meter.calls[meter.calls.size() - 3], "100");  // capped, then the final 100
  EXPECT_EQ(meter.calls[meter.calls.size() - 2], "100");
  EXPECT_EQ(meter.calls.back(), "close");
  EXPECT_EQ(meter.calls.size(), 1u + 124u + 1u + 1u);  // i = 3, 5, ..., 249
}

// The order is part of the check: all windows are disabled first, then lowered, and they are
// raised again before they are enabled. Without the topmost setting there are no such calls, and a
// closed data list is left out altogether.
TEST_F(BulkRegistrationTest, TheWindowsAreDisabledAndLeaveTheTopmostBandForTheReport) {
  top_window_on = true;
  windows.data_list_open = true;
  Run(RegisterMode::All);
  EXPECT_EQ(windows.calls,
            (std::vector<std::string>{"disable main", "disable capture", "disable datalist",
                                      "untop main", "untop capture", "untop datalist",
                                      "top datalist", "top main", "top capture", "enable main",
                                      "enable capture", "enable datalist"}));
  windows.calls.clear();
  top_window_on = false;
  windows.data_list_open = false;
  Run(RegisterMode::All);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"disable main", "disable capture",
                                                     "enable main", "enable capture"}));
}

TEST_F(BulkRegistrationTest, ADataFileThatCannotBeWrittenLeavesMemoryAsTheDiskHoldsIt) {
  const std::vector<IdRecord> records = {Rec("KNOWN001", "k")};
  Seed(records);
  // Opened before the limit is set, so only the registration's own writes can hit it.
  Ledger();
  list.lines = {New("NEW00001", "a"), New("NEW00002", "b")};
  // Writes beyond 100 bytes fail: the rewrite of three records cannot be made.
  std::signal(SIGXFSZ, SIG_IGN);
  // Ignoring SIGXFSZ makes a write past the limit return EFBIG; by default the signal would end
  // the test program.
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Three records take 222 bytes, well over this. Only the soft limit is lowered, so the old value
  // can be put back without special rights, and that is done right after the run to free later
  // writes.
  small.rlim_cur = 100;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const auto result = Run(RegisterMode::All);
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(result.outcome, Outcome::SaveFailed);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         kAllQuestion, (dir / "vorn.dat").string() +
                                           " に書き込めませんでした。\n"
                                           "今回の登録内容は保存されていません。取込リストは登録前の状態に戻しました。\n" +
                                           std::strerror(EFBIG)}));
  EXPECT_EQ(prompter.boxes()[1].icon, Icon::Stop);
  EXPECT_EQ(ReadBytes(dir / "vorn.dat"), Bytes(records));
  // Memory must go back along with the list: otherwise the added records would look saved, and a
  // second try would take their IDs for known ones. The lookup by ID is checked as well as the
  // count.
  ASSERT_EQ(Ledger().RecordCount(), 1);
  EXPECT_EQ(Record(1), records[0]);
  EXPECT_EQ(list.lines, (std::vector<std::string>{New("NEW00001", "a"), New("NEW00002", "b")}));
  EXPECT_EQ(Ledger().FindById("NEW00001"), std::nullopt);
  // Nothing torn or left behind: the folder holds the data file and the detail folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2);
}

TEST_F(BulkRegistrationTest, NotesOfIdsWithoutADetailFileAreCountedWithTheUnwritten) {
  rules.LogListIdpickOpt = -1;
  rules.LogListOverWrite = 0;
  rules.LogListHandle = -1;
  rules.LogListHanOpt = 0;
  caption = "(IDPICKﾌｧｲﾙ) /x/pick.lst";
  Seed({Rec("../y", "old")});
  // Four of these IDs cannot name a detail file: two lead out of the folder, one is not valid
  // cp932 and one holds a control byte. The last literal is split because "B" would otherwise be
  // read as part of the hex escape.
  list.lines = {New("../x", "a"), Known("../y", "new"), New("\xa0\xa0", "b"), New("A\x1b" "B", "c"),
                New("OK001", "d")};
  memos = {"1", "2", "3", "4", "5"};
  const auto result = Run(RegisterMode::All);
  // A refused file name does not refuse the record: four lines are added and ../y is merged, and
  // only their notes are lost.
  EXPECT_EQ(result.added, 4);
  // ../x's memo, ../y's moved handle and memo, the memos of the non-cp932 and the ESC ID.
  EXPECT_EQ(result.detail_failures, 5);
  // There is no path to show for such an ID, so the box names the ID itself.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         kAllQuestion, "詳細データ 5 件を書き込めませんでした。\nID ../x", Report(4)}));
  EXPECT_EQ(Handle(1), "new");
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir / "vorn")) files.push_back(e.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{"OK001.TXT"});
}

// Repeats the same registration with a different file operation failing each time. Whatever fails,
// the folder must end in one of two states: the old ledger without new notes, or the new ledger
// with its notes written or reported as missing.
TEST_F(BulkRegistrationTest, AnyFailingFileOperationLeavesTheOldLedgerOrTheNewOneWithItsNotes) {
  rules.LogListIdpickOpt = -1;
  rules.LogListOverWrite = 0;
  rules.LogListHandle = -1;
  rules.LogListHanOpt = 0;
  caption = "(IDPICKﾌｧｲﾙ) /x/pick.lst";
  const std::string old_ledger = Bytes({Rec("KNOWN001", "old")});
  const std::string new_ledger =
      Bytes({Rec("KNOWN001", "new"), IdRecord::Make("NEW00001", "n", "", "0", kNow)});
  const std::string old_detail = "earlier\r\n";
  // The notes are appended to what the file held: first the replaced handle, then the memo.
  const std::string new_detail = old_detail + "old\r\nm1\r\n";
  const std::string save_failed = " に書き込めませんでした。\n今回の登録内容は保存されていません。";

  const int failing = testing::ForEveryFailingOperation([&](int k) {
    // Folder, ledger, prompter and list are new in each round, so no round sees the remains of
    // another. Meter and windows are shared, as their records are not looked at here.
    TempDir run_dir;
    WriteBytes(run_dir / "vorn.dat", old_ledger);
    std::filesystem::create_directory(run_dir / "vorn");
    WriteBytes(run_dir / "vorn" / "KNOWN001.TXT", old_detail);
    ledger::Ledger ledger(run_dir.path(), "vorn.dat");
    platform::ScriptedPrompter told;
    ledger.Open(told, platform::NoUiHooks());
    TestCaptureList run_list;
    run_list.lines = {Known("KNOWN001", "new"), New("NEW00001", "n")};
    const capture::PickMemoList run_memos = {"m1", "m2"};
    told.Queue(Answer::Ok);
    RegistrationRun run{ledger, run_list, run_memos, caption, rules, false, told, clock,
                        platform::NoUiHooks(), meter, windows, {}, {}};
    bool failed = false;
    {
      // The failing device lives only in this block, so that preparing the folder and reading the
      // results work normally. Its answer has to be taken before the block ends.
      testing::FailingDevice device(k);
      register_captured(RegisterMode::All, run);
      failed = device.Failed();
    }
    // A start after the failure finishes or discards what it left.
    platform::ScriptedPrompter at_start;
    ledger::Ledger(run_dir.path(), "vorn.dat").Open(at_start, platform::NoUiHooks());
    EXPECT_TRUE(at_start.boxes().empty()) << "k=" << k;

    const std::string data = ReadBytes(run_dir / "vorn.dat");
    const std::string known = ReadBytes(run_dir / "vorn" / "KNOWN001.TXT");
    const bool new_written = std::filesystem::exists(run_dir / "vorn" / "NEW00001.TXT");
    const std::string all_told = ::testing::PrintToString(told.MessageTexts());
    if (data == old_ledger) {
      // With the old ledger in place no note may have been written, or it would tell of a change
      // that did not happen, and the user must have been told that nothing was saved.
      EXPECT_EQ(known, old_detail) << "k=" << k;
      EXPECT_FALSE(new_written) << "k=" << k;
      EXPECT_NE(all_told.find(save_failed), std::string::npos) << "k=" << k << all_told;
    } else {
      EXPECT_EQ(data, new_ledger) << "k=" << k;
      // The two notes of KNOWN001 go in together or not at all; a file holding just one of them
      // fails here.
      EXPECT_TRUE(known == old_detail || known == new_detail) << "k=" << k << known;
      if (new_written) {
        EXPECT_EQ(ReadBytes(run_dir / "vorn" / "NEW00001.TXT"), "m2\r\n") << "k=" << k;
      }
      // KNOWN001 stands for two notes, its old handle and its memo, and NEW00001 for one. If both
      // files lack their notes, the message must say 3.
      const int unwritten = (known == old_detail ? 2 : 0) + (new_written ? 0 : 1);
      if (unwritten > 0) {
        EXPECT_NE(all_told.find("詳細データ " + std::to_string(unwritten) + " 件を書き込めませんでした。"),
                  std::string::npos)
            << "k=" << k << all_told;
      }
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(run_dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    // Nothing but the data file and the detail folder may remain once the ledger has been opened
    // again.
    EXPECT_EQ(names, (std::vector<std::string>{"vorn", "vorn.dat"})) << "k=" << k;
    return failed;
  });
  // A lower bound on the rounds in which something failed, so that the test cannot pass by failing
  // hardly anything.
  EXPECT_GE(failing, 11);  // the journal, the data file, two notes, the flush
}

// The mark counts only at the very start of the caption. A caption without one is taken as the
// path itself, with the blanks around it trimmed.
TEST(SourceCaptionTest, NamesTheSourceFile) {
  EXPECT_TRUE(CaptionIsIdPick("(IDPICKﾌｧｲﾙ) /a/b.lst"));
  EXPECT_FALSE(CaptionIsIdPick("/a/(IDPICKﾌｧｲﾙ) b.lst"));
  EXPECT_EQ(SourcePathFromCaption("(IDPICKﾌｧｲﾙ) /a/b.lst"), "/a/b.lst");
  EXPECT_EQ(SourcePathFromCaption("(VORNﾃﾞｰﾀﾌｧｲﾙ) /a/b.dat"), "/a/b.dat");
  EXPECT_EQ(SourcePathFromCaption(" /a/b.log "), "/a/b.log");
}

}  // namespace
}  // namespace vorn::tools
