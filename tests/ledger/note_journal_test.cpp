// The journal that makes a bulk run's detail notes part of the data file's replacement.
#include "ledger/note_journal.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ledger/ledger.h"
#include "ledger_test_support.h"
#include "platform/scripted_prompter.h"

namespace vorn::ledger {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

class NoteJournalTest : public ::testing::Test {
 protected:
  NoteJournalTest() { std::filesystem::create_directory(dir / "vorn"); }

  // A journal written for `data`, as a run leaves it when it is killed after its commit.
  void LeaveJournal(std::string_view data, std::vector<Journal::Entry> entries) {
    WriteBytes(dir / "vorn.dat.journal",
               SerializeJournal({data.size(), DataHash(data), std::move(entries)}));
  }
  // Start-up as the program does it.
  void Start() {
    Ledger ledger(dir.path(), "vorn.dat");
    ledger.Open(prompter, platform::NoUiHooks());
  }
  std::string Detail(const std::string& name) { return ReadBytes(dir / "vorn" / name); }
  // A bulk run's commit of `notes` (detail file name, bytes) with the data file `committed`.
  bool Commit(const std::vector<std::pair<std::string, std::string>>& notes, NoteFailures& failures) {
    PlannedNotes planned;
    for (const auto& [name, bytes] : notes) planned.Add(name, bytes);
    return CommitWithNotes({dir / "vorn.dat", dir / "vorn.dat.journal", dir / "vorn"}, committed,
                           planned, failures);
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir / name); }

  TempDir dir;
  platform::ScriptedPrompter prompter;
  const std::string committed = Bytes({Rec("AAA", "new"), Rec("BBB")});
};

TEST_F(NoteJournalTest, ACommittedJournalIsFinishedAtStartWhereverTheRunStopped) {
  WriteBytes(dir / "vorn.dat", committed);
  WriteBytes(dir / "vorn" / "AAA.TXT", "before\r\nold\r");  // killed in the middle of the append
  WriteBytes(dir / "vorn" / "BBB.TXT", "b\r\n");            // not reached
  LeaveJournal(committed, {{"AAA.TXT", 8, "old\r\nm1\r\n", 2}, {"BBB.TXT", 3, "m2\r\n", 1},
                           {"CCC.TXT", -1, "m3\r\n", 1}});
  Start();
  EXPECT_EQ(Detail("AAA.TXT"), "before\r\nold\r\nm1\r\n");
  EXPECT_EQ(Detail("BBB.TXT"), "b\r\nm2\r\n");
  EXPECT_EQ(Detail("CCC.TXT"), "m3\r\n");
  EXPECT_FALSE(Exists("vorn.dat.journal"));
  EXPECT_TRUE(prompter.boxes().empty());
  EXPECT_EQ(ReadBytes(dir / "vorn.dat"), committed);
}

TEST_F(NoteJournalTest, AJournalAppliedTwiceAppendsNothingTwice) {
  WriteBytes(dir / "vorn.dat", committed);
  WriteBytes(dir / "vorn" / "AAA.TXT", "a\r\n");
  const std::vector<Journal::Entry> entries = {{"AAA.TXT", 3, "m1\r\n", 1}, {"NEW.TXT", -1, "m2\r\n", 1}};
  LeaveJournal(committed, entries);
  Start();
  LeaveJournal(committed, entries);  // as if killed before the journal was deleted
  Start();
  EXPECT_EQ(Detail("AAA.TXT"), "a\r\nm1\r\n");
  EXPECT_EQ(Detail("NEW.TXT"), "m2\r\n");
  EXPECT_TRUE(prompter.boxes().empty());
}

TEST_F(NoteJournalTest, AJournalWhoseDataFileWasNeverCommittedIsDiscarded) {
  const std::string old = Bytes({Rec("AAA", "old")});
  WriteBytes(dir / "vorn.dat", old);
  LeaveJournal(committed, {{"AAA.TXT", -1, "m1\r\n", 1}});
  Start();
  EXPECT_FALSE(Exists("vorn/AAA.TXT"));
  EXPECT_FALSE(Exists("vorn.dat.journal"));
  EXPECT_EQ(ReadBytes(dir / "vorn.dat"), old);
}

TEST_F(NoteJournalTest, ATornOrForeignJournalIsDiscarded) {
  WriteBytes(dir / "vorn.dat", committed);
  const std::string whole =
      SerializeJournal({committed.size(), DataHash(committed), {{"AAA.TXT", -1, "m1\r\n", 1}}});
  for (const std::string& bad : {whole.substr(0, whole.size() - 1), std::string("garbage"),
                                 SerializeJournal({committed.size(), DataHash(committed),
                                                   {{"../AAA.TXT", -1, "m1\r\n", 1}}})}) {
    WriteBytes(dir / "vorn.dat.journal", bad);
    Start();
    EXPECT_FALSE(Exists("vorn.dat.journal"));
    EXPECT_FALSE(Exists("vorn/AAA.TXT"));
    EXPECT_FALSE(Exists("AAA.TXT"));
  }
}

TEST_F(NoteJournalTest, AFileChangedByOthersIsLeftAsItIsAndReported) {
  WriteBytes(dir / "vorn.dat", committed);
  WriteBytes(dir / "vorn" / "AAA.TXT", "someone else's text\r\n");
  std::filesystem::create_directory(dir / "vorn" / "BBB.TXT");
  LeaveJournal(committed, {{"AAA.TXT", 3, "m1\r\n", 2}, {"BBB.TXT", -1, "m2\r\n", 1}});
  Start();
  EXPECT_EQ(Detail("AAA.TXT"), "someone else's text\r\n");
  EXPECT_EQ(prompter.MessageTexts(),
            std::vector<std::string>{"詳細データ 3 件を書き込めませんでした。\n" +
                                     (dir / "vorn" / "AAA.TXT").string()});
  EXPECT_FALSE(Exists("vorn.dat.journal"));
}

TEST_F(NoteJournalTest, ADetailLinkIsNeverFollowedAndItsNoteWaitsForALaterStart) {
  std::filesystem::create_directory(dir / "elsewhere");
  WriteBytes(dir / "elsewhere" / "passwd", "root:x:0:0\n");
  std::filesystem::create_symlink("../elsewhere/passwd", dir / "vorn" / "K0000001.TXT");
  std::filesystem::create_symlink("../elsewhere/new", dir / "vorn" / "K0000002.TXT");  // dangling
  WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA", "old")}));
  NoteFailures failures;
  ASSERT_TRUE(Commit({{"K0000001.TXT", "handle1\r\n"}, {"K0000002.TXT", "handle2\r\n"},
                      {"K0000003.TXT", "handle3\r\n"}},
                     failures));
  EXPECT_EQ(ReadBytes(dir / "vorn.dat"), committed);
  EXPECT_EQ(ReadBytes(dir / "elsewhere" / "passwd"), "root:x:0:0\n");
  EXPECT_FALSE(Exists("elsewhere/new"));
  EXPECT_EQ(Detail("K0000003.TXT"), "handle3\r\n");
  EXPECT_EQ(failures.count, 2);
  EXPECT_EQ(failures.first, (dir / "vorn" / "K0000001.TXT").string());

  // The links' notes stay in the journal; once the links are gone a start writes them, also
  // when the data file has been written since.
  Start();
  EXPECT_EQ(prompter.MessageTexts(),
            std::vector<std::string>{"詳細データ 2 件を書き込めませんでした。\n" +
                                     (dir / "vorn" / "K0000001.TXT").string()});
  EXPECT_TRUE(Exists("vorn.dat.journal"));
  std::filesystem::remove(dir / "vorn" / "K0000001.TXT");
  std::filesystem::remove(dir / "vorn" / "K0000002.TXT");
  WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA", "changed"), Rec("BBB")}));
  Start();
  EXPECT_EQ(Detail("K0000001.TXT"), "handle1\r\n");
  EXPECT_EQ(Detail("K0000002.TXT"), "handle2\r\n");
  EXPECT_EQ(Detail("K0000003.TXT"), "handle3\r\n");
  EXPECT_FALSE(Exists("vorn.dat.journal"));
  EXPECT_EQ(prompter.boxes().size(), 1u);
}

TEST_F(NoteJournalTest, ANoteKeptForALinkGoesWithTheNextRunAndSurvivesAFailedOne) {
  std::filesystem::create_symlink("../elsewhere", dir / "vorn" / "K0000001.TXT");
  WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA", "old")}));
  NoteFailures failures;
  ASSERT_TRUE(Commit({{"K0000001.TXT", "h1\r\n"}}, failures));
  EXPECT_EQ(failures.count, 1);
  std::filesystem::remove(dir / "vorn" / "K0000001.TXT");

  // A run whose data file cannot be replaced keeps the waiting note.
  std::filesystem::create_directory(dir / "vorn.dat.d");
  NoteFailures none;
  EXPECT_FALSE(CommitWithNotes({dir / "vorn.dat.d", dir / "vorn.dat.journal", dir / "vorn"}, committed,
                               [] {
                                 PlannedNotes p;
                                 p.Add("K0000009.TXT", "lost\r\n");
                                 return p;
                               }(),
                               none));
  EXPECT_TRUE(Exists("vorn.dat.journal"));
  EXPECT_FALSE(Exists("vorn/K0000009.TXT"));

  failures = {};
  ASSERT_TRUE(Commit({{"K0000001.TXT", "h2\r\n"}, {"K0000003.TXT", "h3\r\n"}}, failures));
  EXPECT_EQ(failures.count, 0);
  EXPECT_EQ(Detail("K0000001.TXT"), "h1\r\nh2\r\n");
  EXPECT_EQ(Detail("K0000003.TXT"), "h3\r\n");
  EXPECT_FALSE(Exists("vorn.dat.journal"));
}

TEST_F(NoteJournalTest, AFifoInTheFolderIsRefusedWithoutWaitingForAReader) {
  ASSERT_EQ(::mkfifo((dir / "vorn" / "K0000001.TXT").c_str(), 0600), 0);
  WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA", "old")}));
  NoteFailures failures;
  ASSERT_TRUE(Commit({{"K0000001.TXT", "handle1\r\n"}}, failures));
  EXPECT_EQ(failures.count, 1);
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "vorn" / "K0000001.TXT"));
  EXPECT_FALSE(Exists("vorn.dat.journal"));
}

TEST_F(NoteJournalTest, AnExistingFileIsFoundInAnyCaseAndItsNamesMakeOneEntry) {
  WriteBytes(dir / "vorn" / "k0000001.txt", "a\r\n");
  WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA", "old")}));
  NoteFailures failures;
  ASSERT_TRUE(Commit({{"K0000001.TXT", "1\r\n"}, {"k0000001.TXT", "2\r\n"}, {"K0000001.TXT", "3\r\n"}},
                     failures));
  EXPECT_EQ(failures.count, 0);
  EXPECT_EQ(Detail("k0000001.txt"), "a\r\n1\r\n3\r\n2\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "vorn"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(NoteJournal, RoundTripsAndGroupsNotesByFile) {
  PlannedNotes notes;
  notes.Add("/p/vorn/A.TXT", "1\r\n");
  notes.Add("/p/vorn/B.TXT", "2\r\n");
  notes.Add("/p/vorn/A.TXT", "3\r\n");
  ASSERT_EQ(notes.files().size(), 2u);
  EXPECT_EQ(notes.files()[0].bytes, "1\r\n3\r\n");
  EXPECT_EQ(notes.files()[0].notes, 2);
  const Journal journal{74, 12345, {{"A.TXT", -1, std::string("x\0y\n", 4), 2}, {"B.TXT", 9, "", 0}}};
  const auto back = ParseJournal(SerializeJournal(journal));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->data_size, 74u);
  EXPECT_EQ(back->data_hash, 12345u);
  ASSERT_EQ(back->entries.size(), 2u);
  EXPECT_EQ(back->entries[0].bytes, std::string("x\0y\n", 4));
  EXPECT_EQ(back->entries[1].size_before, 9);
}

}  // namespace
}  // namespace vorn::ledger
