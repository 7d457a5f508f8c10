// The journal that makes a bulk run's detail notes part of the data file's replacement.
#include "ledger/note_journal.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ledger/ledger.h"
#include "ledger_test_support.h"
#include "platform/scripted_prompter.h"
#include "support/failing_device.h"

namespace vorn::ledger {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// GoogleTest builds a new fixture for each test, so each starts with its own directory and an
// empty prompter. Only the detail folder is there at first; a test that needs a vorn.dat writes it
// itself.
class NoteJournalTest : public ::testing::Test {
 protected:
  NoteJournalTest() { std::filesystem::create_directory(dir / "vorn"); }

  // A journal written for `data`, as a run leaves it when it is killed after its commit.
  void LeaveJournal(std::string_view data, std::vector<Journal::Entry> entries) {
    // The length and hash tie the journal to one exact content of vorn.dat. Start applies it when
    // the file on disk has that content and discards it when the file has another, so `data`
    // decides the outcome.
    WriteBytes(dir / "vorn.dat.journal",
               SerializeJournal({data.size(), DataHash(data), std::move(entries)}));
  }
  // Start-up as the program does it.
  void Start() {
    // The ledger is gone at the end of the call, so a second Start begins with nothing in memory,
    // as a new process would. The prompter outlives it and collects the boxes of all starts.
    Ledger ledger(dir.path(), "vorn.dat");
    ledger.Open(prompter, platform::NoUiHooks());
  }
  std::string Detail(const std::string& name) { return ReadBytes(dir / "vorn" / name); }
  // A bulk run's commit of `notes` (detail file name, bytes) with the data file `committed`.
  bool Commit(const std::vector<std::pair<std::string, std::string>>& notes, NoteFailures& failures) {
    PlannedNotes planned;
    for (const auto& [name, bytes] : notes) planned.Add(name, bytes);
    // True means that the data file was replaced, not that each note reached its file: the notes
    // that could not be written are counted in `failures`.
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
  // An entry holds the file name, its size before the run, the bytes to append and how many notes
  // they make; a size of -1 stands for a file that did not exist. AAA.TXT was 8 bytes long
  // ("before" and CR LF), so the 4 bytes after that, "old" and CR, are the start of its 9 appended
  // bytes and only the rest is missing.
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
  // AAA.TXT is now 7 bytes long: 3 from before and the 4 of its note. The recorded size of 3 is
  // what shows the second start that the note is already there.
  LeaveJournal(committed, entries);  // as if killed before the journal was deleted
  Start();
  EXPECT_EQ(Detail("AAA.TXT"), "a\r\nm1\r\n");
  EXPECT_EQ(Detail("NEW.TXT"), "m2\r\n");
  EXPECT_TRUE(prompter.boxes().empty());
}

TEST_F(NoteJournalTest, AJournalWhoseDataFileWasNeverCommittedIsDiscarded) {
  const std::string old = Bytes({Rec("AAA", "old")});
  WriteBytes(dir / "vorn.dat", old);
  // The journal belongs to two records but the disk holds one older record, so the run died before
  // its data file was replaced. Writing the notes would record changes that never took effect.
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
  // The cases are a journal one byte short, text that is no journal, and a well-formed one that
  // matches the data file but whose entry name climbs out of the detail folder. The last would
  // create AAA.TXT beside vorn.dat, hence the third check below.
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

TEST_F(NoteJournalTest, AStartOnAFailingDiskKeepsTheJournalUntilItsNotesAreWritten) {
  // The callback runs the scenario with fault number k and returns whether that fault was met.
  // Each k gets its own directory, so nothing written in one round can help the next.
  const int failing = testing::ForEveryFailingOperation([&](int k) {
    TempDir run;
    std::filesystem::create_directory(run / "vorn");
    WriteBytes(run / "vorn.dat", committed);
    WriteBytes(run / "vorn" / "BBB.TXT", "b\r\n");
    WriteBytes(run / "vorn.dat.journal",
               SerializeJournal({committed.size(), DataHash(committed),
                                 {{"AAA.TXT", -1, "m1\r\n", 1}, {"BBB.TXT", 3, "m2\r\n", 1}}}));
    platform::ScriptedPrompter told;
    LoadResult result;
    bool failed = false;
    {
      // The faults last only as long as this object, so Failed is asked inside the block and the
      // later start runs on a working disk.
      testing::FailingDevice device(k);
      result = Ledger(run.path(), "vorn.dat").Open(told, platform::NoUiHooks());
      failed = device.Failed();
    }
    if (failed) {
      EXPECT_EQ(result, LoadResult::NotesWaiting) << "k=" << k;
      EXPECT_TRUE(std::filesystem::exists(run / "vorn.dat.journal")) << "k=" << k;
      EXPECT_EQ(told.MessageTexts().size(), 1u) << "k=" << k;
      EXPECT_TRUE(told.MessageTexts().back().ends_with(
          "\n書き込めなかった詳細データは vorn.dat.journal に残してあり、次回の起動時に書き込みます。"))
          << told.MessageTexts().back();
    }
    if (k == 2 && !told.MessageTexts().empty()) {  // the first note's write: the disk is full
      EXPECT_EQ(told.MessageTexts()[0],
                "詳細データ 1 件を書き込めませんでした。\n" + (run / "vorn" / "AAA.TXT").string() + "\n" +
                    std::strerror(ENOSPC) +
                    "\n書き込めなかった詳細データは vorn.dat.journal に残してあり、次回の起動時に書き込みます。");
    }
    // Space freed: the next start finishes it, every note there once.
    platform::ScriptedPrompter next;
    // Whatever the failed start had already written, the recorded sizes (-1 for AAA.TXT, 3 for
    // BBB.TXT) let this one complete each file without repeating a note. It also runs when no
    // fault was met, and then it must change nothing.
    EXPECT_EQ(Ledger(run.path(), "vorn.dat").Open(next, platform::NoUiHooks()), LoadResult::Loaded);
    EXPECT_TRUE(next.boxes().empty()) << "k=" << k;
    EXPECT_EQ(ReadBytes(run / "vorn" / "AAA.TXT"), "m1\r\n") << "k=" << k;
    EXPECT_EQ(ReadBytes(run / "vorn" / "BBB.TXT"), "b\r\nm2\r\n") << "k=" << k;
    EXPECT_FALSE(std::filesystem::exists(run / "vorn.dat.journal")) << "k=" << k;
    return failed;
  });
  EXPECT_EQ(failing, 5);  // two opens, two writes, the flush
}

TEST_F(NoteJournalTest, AFileChangedByOthersIsLeftAsItIsAndReported) {
  WriteBytes(dir / "vorn.dat", committed);
  WriteBytes(dir / "vorn" / "AAA.TXT", "someone else's text\r\n");
  std::filesystem::create_directory(dir / "vorn" / "BBB.TXT");
  // AAA.TXT is recorded as 3 bytes long, but what follows those bytes is not the start of the
  // notes, so this is no half-finished append. BBB.TXT is a directory. The message counts notes, 2
  // + 1 = 3, names just the first file and promises no later attempt, since the journal goes.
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
  // Creating a file through this link would make elsewhere/new, which is why that name is checked
  // below.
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
                                     (dir / "vorn" / "K0000001.TXT").string() + "\n" + std::strerror(ELOOP) +
                                     "\n書き込めなかった詳細データは vorn.dat.journal に残してあり、"
                                     "次回の起動時に書き込みます。"});
  EXPECT_TRUE(Exists("vorn.dat.journal"));
  std::filesystem::remove(dir / "vorn" / "K0000001.TXT");
  std::filesystem::remove(dir / "vorn" / "K0000002.TXT");
  // The content no longer matches what the run committed, which is the reason to discard a killed
  // run's journal. These notes are known to follow a finished commit, so they are written all the
  // same.
  WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA", "changed"), Rec("BBB")}));
  Start();
  EXPECT_EQ(Detail("K0000001.TXT"), "handle1\r\n");
  EXPECT_EQ(Detail("K0000002.TXT"), "handle2\r\n");
  EXPECT_EQ(Detail("K0000003.TXT"), "handle3\r\n");
  EXPECT_FALSE(Exists("vorn.dat.journal"));
  EXPECT_EQ(prompter.boxes().size(), 1u);
}

// Enough files that several threads look their names up and make them, and the disk is set
// writing early.
TEST_F(NoteJournalTest, ManyNotesAreEachMadeOnceAndTheirFailuresReportedInTheirOrder) {
  constexpr int kFiles = 5000;
  const auto name = [](int i) {
    char text[16];
    std::snprintf(text, sizeof text, "K%07d.TXT", i);
    return std::string(text);
  };
  // One file exists before the run, so that an append is tested among the 4997 files that are
  // created.
  WriteBytes(dir / "vorn" / name(10), "kept\r\n");
  for (const int link : {1234, 4321}) std::filesystem::create_symlink("../elsewhere", dir / "vorn" / name(link));
  std::vector<std::pair<std::string, std::string>> notes;
  for (int i = 0; i < kFiles; ++i) notes.push_back({name(i), "handle" + std::to_string(i) + "\r\n"});
  NoteFailures failures;
  ASSERT_TRUE(Commit(notes, failures));
  EXPECT_EQ(failures.count, 2);
  // Link 1234 has to be named even if a thread meets 4321 sooner: the first failure goes by the
  // order of the notes, not by time.
  EXPECT_EQ(failures.first, (dir / "vorn" / name(1234)).string());
  EXPECT_EQ(failures.error, ELOOP);
  for (int i = 0; i < kFiles; ++i) {
    if (i == 1234 || i == 4321) continue;
    ASSERT_EQ(Detail(name(i)), (i == 10 ? "kept\r\n" : "") + notes[i].second) << name(i);
  }
  EXPECT_TRUE(Exists("vorn.dat.journal"));  // the links' notes wait in it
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
  // The failed run wrote no detail file of its own, and the journal must still carry the earlier
  // h1, which the next commit puts ahead of h2.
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
  // Opening a FIFO for writing normally blocks until something reads it. Nothing does here, so a
  // plain blocking open would hang the test.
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
  // Both spellings lead to the existing k0000001.txt. Notes are grouped by the spelling they came
  // with, in order of first use, so 1 and 3 stand together before 2.
  EXPECT_EQ(Detail("k0000001.txt"), "a\r\n1\r\n3\r\n2\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "vorn"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(NoteJournal, RoundTripsAndGroupsNotesByFile) {
  PlannedNotes notes;
  notes.Add("/p/vorn/A.TXT", "1\r\n");
  notes.Add("/p/vorn/B.TXT", "2\r\n");
  // This goes to the entry A.TXT already has, which keeps its place ahead of B.TXT.
  notes.Add("/p/vorn/A.TXT", "3\r\n");
  ASSERT_EQ(notes.files().size(), 2u);
  EXPECT_EQ(notes.files()[0].bytes, "1\r\n3\r\n");
  EXPECT_EQ(notes.files()[0].notes, 2);
  // The explicit length of 4 keeps the zero byte and what follows it; without it the string would
  // end after the x. The second entry has no bytes and no notes and must survive as well.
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
