/*
 * Runs records and ledgers against real files in a temporary folder, comparing memory and disk
 * after each kind of change. A test usually lays down the bytes first, then opens the ledger,
 * since opening loads the records and also sweeps away leftovers of killed runs. The scripted
 * prompter stands in for the user: it hands out queued answers and keeps the boxes shown. Records
 * are numbered from 1, so record n occupies the 74 bytes from offset (n - 1) × 74.
 */
#include "ledger/ledger.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ledger/file_io.h"
#include "ledger_test_support.h"
#include "platform/scripted_prompter.h"

namespace vorn::ledger {
namespace {

using platform::Answer;
using platform::Icon;
using testing::ReadBytes;
using testing::Sjis;
using testing::TempDir;
using testing::WriteBytes;

class LedgerTest : public ::testing::Test {
 protected:
  // Opens a ledger that is expected to load; tests of failing loads build their own. It uses
  // EXPECT because a fatal ASSERT cannot be used in a function that returns a value. Files the
  // load should see must be written before this call.
  Ledger Open(const std::string& name = "vorn.dat") {
    Ledger ledger(dir.path(), name);
    EXPECT_EQ(ledger.Open(prompter, platform::NoUiHooks()), LoadResult::Loaded);
    return ledger;
  }
  std::string DataBytes(const std::string& name = "vorn.dat") { return ReadBytes(dir / name); }

  TempDir dir;
  platform::ScriptedPrompter prompter;
};

// The widths are 8 + 20 + 26 + 1 + 19 = 74, with no separators or terminators. A full field such
// as the ID has no padding, so readers must go by offset.
TEST(IdRecordTest, LaysOutTheFieldsIn74Bytes) {
  const IdRecord r = Rec("PCV12345", "はんどる", "memo", "3", "1996-05-03 09:05:00");
  const std::string bytes = r.ToBytes();
  ASSERT_EQ(bytes.size(), 74u);
  EXPECT_EQ(bytes.substr(0, 8), "PCV12345");
  EXPECT_EQ(bytes.substr(8, 20), Sjis("はんどる") + std::string(12, ' '));
  EXPECT_EQ(bytes.substr(28, 26), "memo" + std::string(22, ' '));
  EXPECT_EQ(bytes.substr(54, 1), "3");
  EXPECT_EQ(bytes.substr(55), "1996-05-03 09:05:00");
  EXPECT_EQ(IdRecord::FromBytes(bytes), r);
}

TEST(IdRecordTest, CutsLongValuesAndBlanksForeignDates) {
  const IdRecord r = Rec("ABCDEFGHIJ", "あいうえおかきくけこさ");
  EXPECT_EQ(r.Id(), "ABCDEFGH");
  // Eleven two-byte characters make 22 bytes; the cut at 20 falls between characters and leaves
  // ten whole ones.
  EXPECT_EQ(r.Handle(), Sjis("あいうえおかきくけこ"));  // 22 bytes cut to 20
  EXPECT_EQ(Rec("A", "", "", "0", "1996/05/03 09:05:00").Date(), "    -  -     :  :  ");
  // Blank digits are allowed as long as the separators stand in their places, so a partly known
  // date is kept. The slashes above break the pattern, and there the whole date is blanked.
  EXPECT_EQ(Rec("A", "", "", "0", "    -05-03   :  :  ").Date(), "    -05-03   :  :  ");
}

TEST_F(LedgerTest, AMissingDataFileIsCreatedEmpty) {
  Ledger ledger = Open();
  EXPECT_EQ(ledger.RecordCount(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "vorn.dat"));
  // Opening also makes the folder for detail files, named after the data file without its
  // extension.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "vorn"));
  EXPECT_TRUE(prompter.boxes().empty());
}

// 75 bytes are one record and one byte over. The append must go to offset 74, on top of the stray
// byte; written at the end of the file it would start at 75 and put every later record out of
// step.
TEST_F(LedgerTest, AStrayByteIsReportedAndOverwrittenByTheNextAppend) {
  WriteBytes(dir / "vorn.dat", Rec("AAA").ToBytes() + "x");
  Ledger ledger = Open();
  EXPECT_EQ(ledger.RecordCount(), 1);
  ASSERT_EQ(prompter.boxes().size(), 1u);
  EXPECT_EQ(prompter.boxes()[0].icon, Icon::Warning);
  ASSERT_TRUE(ledger.AppendRecord(Rec("BBB")));
  EXPECT_EQ(DataBytes(), Bytes({Rec("AAA"), Rec("BBB")}));
}

TEST_F(LedgerTest, FindsByTrimmedFieldsAndTheLowestIndexWins) {
  WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA", "h1"), Rec("BBB", "h2", "m"), Rec("AAA", "h3")}));
  Ledger ledger = Open();
  EXPECT_EQ(ledger.FindById("AAA "), 1);
  EXPECT_EQ(ledger.FindById(" BBB"), 2);
  EXPECT_EQ(ledger.FindById("aaa"), std::nullopt);  // IDs are case-sensitive
  EXPECT_EQ(ledger.FindExact("BBB ", " h2", "m "), 2);
  EXPECT_EQ(ledger.FindExact("AAA", "h3", ""), 3);
  EXPECT_EQ(ledger.FindExact("BBB", "h2", ""), std::nullopt);
  // Changes memory alone, and the lookup must know the new records at once. They become 4 and 5,
  // and the lower one answers for their shared ID.
  ledger.AppendInMemory(Rec("CCC"));
  ledger.AppendInMemory(Rec("CCC", "again"));
  EXPECT_EQ(ledger.FindById("CCC"), 4);
}

TEST_F(LedgerTest, WriteRecordTouchesOnlyItsPosition) {
  WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA"), Rec("BBB"), Rec("CCC")}));
  Ledger ledger = Open();
  ASSERT_TRUE(ledger.UpdateRecord(2, Rec("BBB", "new")));
  EXPECT_EQ(DataBytes(), Bytes({Rec("AAA"), Rec("BBB", "new"), Rec("CCC")}));
}

// Memory may change only once the file has. Otherwise the ledger would show a record that the disk
// does not hold, and a later rewrite would save it.
TEST_F(LedgerTest, AFailedWriteKeepsMemoryAsTheFileHoldsIt) {
  WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA"), Rec("BBB")}));
  Ledger ledger = Open();
  std::filesystem::remove(dir / "vorn.dat");
  std::filesystem::create_directory(dir / "vorn.dat");  // cannot be written any more
  EXPECT_FALSE(ledger.UpdateRecord(2, Rec("CCC", "new")));
  EXPECT_EQ(ledger.Record(2), Rec("BBB"));
  // The lookup by ID is checked apart from the record itself, as it too must not have taken in the
  // failed change.
  EXPECT_EQ(ledger.FindById("CCC"), std::nullopt);
  EXPECT_FALSE(ledger.AppendRecord(Rec("DDD")));
  EXPECT_EQ(ledger.RecordCount(), 2);
}

TEST_F(LedgerTest, DeletionKeepsTheOrderOfTheOthers) {
  const std::vector<IdRecord> records = {Rec("AAA"), Rec("BBB"), Rec("CCC"), Rec("DDD")};
  // The two stray bytes must be gone after the deletion: the file is rebuilt from the records, so
  // 298 bytes become 222.
  WriteBytes(dir / "vorn.dat", Bytes(records) + "xy");
  // Longer than the 222 bytes to be written, so reusing the file without emptying it would leave a
  // tail of z's in the ledger.
  WriteBytes(dir / "VORN.$B$", std::string(500, 'z'));  // left by an interrupted run
  Ledger ledger = Open();
  ASSERT_TRUE(ledger.DeleteRecord(2, prompter, platform::NoUiHooks()));
  EXPECT_EQ(ledger.RecordCount(), 3);
  EXPECT_EQ(DataBytes(), Bytes({Rec("AAA"), Rec("CCC"), Rec("DDD")}));
  EXPECT_FALSE(std::filesystem::exists(dir / "VORN.$B$"));
  // CCC was record 3; the lookup has to follow the records that move up.
  EXPECT_EQ(ledger.FindById("CCC"), 2);
}

TEST_F(LedgerTest, DeletingTheOnlyRecordLeavesAnEmptyFile) {
  WriteBytes(dir / "vorn.dat", Rec("AAA").ToBytes());
  Ledger ledger = Open();
  ASSERT_TRUE(ledger.DeleteRecord(1, prompter, platform::NoUiHooks()));
  EXPECT_EQ(ledger.RecordCount(), 0);
  EXPECT_EQ(DataBytes(), "");
}

// The answer concerns the detail file alone: after No the record is still deleted and its text
// file stays. The detail files are written after opening, which has made their folder by then.
TEST_F(LedgerTest, DeletionOffersToDeleteTheDetailFile) {
  WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA"), Rec("BBB")}));
  Ledger ledger = Open();
  WriteBytes(dir / "vorn" / "AAA.TXT", "note\r\n");
  WriteBytes(dir / "vorn" / "BBB.TXT", "note\r\n");
  prompter.QueueAnswers({Answer::No});
  ASSERT_TRUE(ledger.DeleteRecord(1, prompter, platform::NoUiHooks()));
  EXPECT_TRUE(std::filesystem::exists(dir / "vorn" / "AAA.TXT"));
  prompter.QueueAnswers({Answer::Yes});
  // BBB has moved up to record 1 through the first deletion.
  ASSERT_TRUE(ledger.DeleteRecord(1, prompter, platform::NoUiHooks()));
  EXPECT_FALSE(std::filesystem::exists(dir / "vorn" / "BBB.TXT"));
  EXPECT_EQ(prompter.MessageTexts(),
            std::vector<std::string>(2, "詳細データが存在します。\n詳細データも削除しますか？"));
}

TEST_F(LedgerTest, AFailedRewriteChangesNothing) {
  WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA"), Rec("BBB")}));
  Ledger ledger = Open();
  // Placed after opening, so that the load is normal and just the rewrite fails. The copy is made
  // before the data file is touched, which is why both memory and disk can stay as they were.
  std::filesystem::create_directory(dir / "VORN.$B$");  // the working copy cannot be written
  EXPECT_FALSE(ledger.DeleteRecord(1, prompter, platform::NoUiHooks()));
  EXPECT_EQ(ledger.RecordCount(), 2);
  EXPECT_EQ(ledger.FindById("AAA"), 1);
  EXPECT_EQ(DataBytes(), Bytes({Rec("AAA"), Rec("BBB")}));
  ASSERT_EQ(prompter.boxes().size(), 1u);
  EXPECT_EQ(prompter.boxes()[0].icon, Icon::Warning);
}

// After a failed load memory is empty although the file may hold records. Appending or rewriting
// from that state would replace data that was never read, so both are refused.
TEST_F(LedgerTest, AnUnreadableLedgerIsNeverOverwritten) {
  std::filesystem::create_directory(dir / "vorn.dat");  // not a file: cannot be read
  Ledger ledger(dir.path(), "vorn.dat");
  EXPECT_EQ(ledger.Open(prompter, platform::NoUiHooks()), LoadResult::Failed);
  EXPECT_FALSE(ledger.AppendRecord(Rec("AAA")));
  NoteFailures failures;
  EXPECT_FALSE(ledger.RewriteAll({}, failures));
}

TEST_F(LedgerTest, MoreThanTheLimitIsRefusedAtLoad) {
  // One record above the limit. The count is widened to size_t before it is multiplied, so the
  // byte size is not computed in int.
  WriteBytes(dir / "big.dat", std::string(static_cast<size_t>(kMaxRecords + 1) * kRecordSize, ' '));
  Ledger ledger(dir.path(), "big.dat");
  EXPECT_EQ(ledger.Open(prompter, platform::NoUiHooks()), LoadResult::TooManyRecords);
  EXPECT_EQ(prompter.MessageTexts(),
            std::vector<std::string>{"big.dat のデータ数が上限を越えている為、読み込み不可能です。"});
  EXPECT_EQ(prompter.boxes()[0].icon, Icon::Stop);
}

// Needs a file system that tells case apart: creating a second, empty "vorn.dat" beside the real
// file would hide the user's records.
TEST_F(LedgerTest, DataFileNamesIgnoreAsciiCase) {
  WriteBytes(dir / "VORN.DAT", Rec("AAA").ToBytes());
  Ledger ledger = Open("vorn.dat");
  EXPECT_EQ(ledger.RecordCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "vorn.dat"));
}

// The ID becomes a file name, so outer spaces are trimmed and anything that could leave the folder
// or make an ambiguous name gives no path: separators, dots alone, inner blanks of either width,
// control characters and invalid cp932.
TEST_F(LedgerTest, DetailFilesStayInsideTheirFolder) {
  Ledger ledger = Open("my.dat");
  EXPECT_EQ(ledger.DetailFilePath(" ABC "), dir / "my" / "ABC.TXT");
  // The length is given for the ID with a zero byte; without it the string would end at "a", which
  // is a valid ID.
  for (const std::string& bad : std::vector<std::string>{"A B", "../x", "a/b", "a\\b", "..", "", std::string("a\0b", 3),
                                std::string("a\tb"), Sjis("A　B"),
                                // not cp932: both would show as the same replacement characters
                                "\xa0\xa0", "\xfd\xfe", "AB\x81"}) {
    EXPECT_EQ(ledger.DetailFilePath(bad), std::nullopt) << bad;
  }
  // Half-width kana are single bytes in cp932 but the file name is in UTF-8, so the path shows
  // that the ID was converted.
  EXPECT_EQ(ledger.DetailFilePath(Sjis("ﾅｶ")), dir / "my" / "ﾅｶ.TXT");
}

TEST_F(LedgerTest, OnlyTheProgramsOwnAbandonedTemporaryFilesAreRemovedAtStart) {
  std::filesystem::create_directory(dir / "vorn");
  const std::vector<std::string> leftovers = {
      ".vorn.dat.vbtmp-Ab12Cd", ".VORN_E.INI.vbtmp-xYz123", ".out.txt.vbtmp-000000",
      ".vorn.dat.journal.vbtmp-q1w2e3", "vorn/.AAA.TXT.vbtmp-zzzzzz"};
  // A user's own dot-names, near misses of the form, and the old form without the marker.
  const std::vector<std::string> kept = {
      ".vorn.dat.backup", ".club.dat.201205", ".vorn.dat.Ab12Cd", ".vorn.dat.vbtmp-Ab12C",
      ".vorn.dat.vbtmp-Ab-12C", "vorn.dat.vbtmp-Ab12Cd", "..vbtmp-abcdef", ".x.vbtmp-abcdef.txt",
      "vorn/.AAA.TXT.backup"};
  for (const auto& name : leftovers) WriteBytes(dir / name, "torn");
  for (const auto& name : kept) WriteBytes(dir / name, "mine");
  // "folder" and "link00" are six letters or digits, so both names have the exact form of a
  // temporary file. What spares them is that they are not regular files.
  std::filesystem::create_directory(dir / ".x.dat.vbtmp-folder");
  std::filesystem::create_symlink(dir / "elsewhere", dir / ".y.dat.vbtmp-link00");
  // One that a running process still writes: its maker holds it.
  const auto running = dir / ".vorn.dat.vbtmp-RUN123";
  WriteBytes(running, "being written");
  const int fd = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The sweep tells an abandoned file from one in use by this lock. The descriptor must stay open
  // until after Open, since closing it releases the lock.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  Open();
  ::close(fd);
  for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const auto& name : kept) EXPECT_EQ(ReadBytes(dir / name), "mine") << name;
  EXPECT_EQ(ReadBytes(running), "being written");
  EXPECT_TRUE(std::filesystem::is_directory(dir / ".x.dat.vbtmp-folder"));
  // The link points to nothing, and exists() would follow it and report false even if it were
  // still there.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / ".y.dat.vbtmp-link00"));
}

// In the program's own folder the marked form is enough for removal. Beside a link's target the
// name must also belong to a file the ledger is linked to, because the folder is shared with other
// files.
TEST_F(LedgerTest, AKilledWriteThroughALinkLeavesNoTemporaryFileBesideItsTarget) {
  // The data and settings files live in a synced folder that holds the user's own files too.
  const auto synced = dir / "synced";
  std::filesystem::create_directory(synced);
  WriteBytes(synced / "vorn.dat", Bytes({Rec("AAA")}));
  WriteBytes(synced / "VORN_E.INI", "");
  std::filesystem::create_symlink(synced / "vorn.dat", dir / "vorn.dat");
  std::filesystem::create_symlink(synced / "VORN_E.INI", dir / "VORN_E.INI");
  const std::vector<std::string> leftovers = {".vorn.dat.vbtmp-Ab12Cd", ".VORN_E.INI.vbtmp-xYz123"};
  // Temporary files of the same form made for other files there are not ours to judge.
  const std::vector<std::string> kept = {".notes.txt.vbtmp-000000", ".club.dat.vbtmp-q1w2e3"};
  for (const auto& name : leftovers) WriteBytes(synced / name, "torn");
  for (const auto& name : kept) WriteBytes(synced / name, "theirs");
  Ledger ledger = Open();
  EXPECT_EQ(ledger.RecordCount(), 1);
  for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(synced / name)) << name;
  for (const auto& name : kept) EXPECT_EQ(ReadBytes(synced / name), "theirs") << name;
  // The sweep and the load go through the link and must not replace it with a plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "vorn.dat"));
}

TEST_F(LedgerTest, TheWorkingFilesOfAKilledDeletionOrConversionAreRemovedAtStart) {
  WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA")}));
  WriteBytes(dir / "vorn.$b$", "a killed deletion's copy");  // names match without case
  WriteBytes(dir / "VORN.$A$", "a killed conversion's copy");
  Ledger ledger = Open();
  EXPECT_EQ(ledger.RecordCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "vorn.$b$"));
  EXPECT_FALSE(std::filesystem::exists(dir / "VORN.$A$"));
  // A link of that name is no working file of ours.
  std::filesystem::create_symlink(dir / "vorn.dat", dir / "VORN.$B$");
  // The link leads to the data file, so the bytes are checked as well: treating it as a leftover
  // could cost the ledger itself.
  Open();
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "VORN.$B$"));
  EXPECT_EQ(DataBytes(), Bytes({Rec("AAA")}));
}

// The six X's are the placeholder that mkstemp fills in. TempFileTarget reverses the naming and
// gives nothing unless the leading dot, a non-empty target, the marker and exactly six letters or
// digits are all present.
TEST(TempFileName, IsTheMarkedFormAndOnlyThatFormIsKnownAgain) {
  EXPECT_EQ(TempFileTemplate("vorn.dat"), ".vorn.dat.vbtmp-XXXXXX");
  EXPECT_EQ(TempFileTarget(".vorn.dat.vbtmp-a1B2c3"), "vorn.dat");
  // The shortest case: a one-letter target. An unfilled template also counts, as X is a letter
  // like any other.
  EXPECT_EQ(TempFileTarget(".v.vbtmp-XXXXXX"), "v");
  for (const char* other : {".vorn.dat.a1B2c3", "vorn.dat.vbtmp-a1B2c3", ".vbtmp-a1B2c3",
                            ".vorn.dat.vbtmp-a1B2c", ".vorn.dat.vbtmp-a1B2c34", ".vorn.dat.vbtmp_a1B2c3",
                            ".vorn.dat.vbtmp-a1.2c3"}) {
    EXPECT_EQ(TempFileTarget(other), std::nullopt) << other;
  }
}

// Here the wording matters: the message names the data file the user knows, not the working file,
// then the system's reason and the assurance that nothing was deleted. EEXIST comes from an
// exclusive create, which fails on a folder of that name too.
TEST_F(LedgerTest, ARewriteThatFailsNamesTheSystemsReason) {
  WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA"), Rec("BBB")}));
  Ledger ledger = Open();
  // The deletion's working file cannot be made where a folder stands in its place.
  std::filesystem::create_directory(dir / "VORN.$B$");
  EXPECT_FALSE(ledger.DeleteRecord(1, prompter, platform::NoUiHooks()));
  EXPECT_EQ(prompter.MessageTexts().back(), (dir / "vorn.dat").string() + " に書き込めません。\n" +
                                                std::strerror(EEXIST) + "\nデータは削除されていません。");
}

TEST(CountReport, AddsTheAdviceAbove2000) {
  // Exactly 2000 is still within the limit and gets the plain count; the advice starts with the
  // next record.
  EXPECT_EQ(messages::CountReport("vorn.dat", 2000), "vorn.dat の登録件数は 2000 件です。");
  EXPECT_EQ(messages::CountReport("vorn.dat", 2001),
            "vorn.dat の登録件数は 2001 件です。\n2000件以上の登録は、リスト表示の際、全件表示が出来ません。\n"
            "別のファイルにわけて登録する事をお勧めします。");
}

}  // namespace
}  // namespace vorn::ledger
