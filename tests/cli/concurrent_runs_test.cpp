// Several processes on one ledger: writers wait for each other and lose nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "ledger/folder_lock.h"
#include "ledger/id_record.h"
#include "ledger/ledger.h"
#include "ledger/detail_text.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace vorn {
namespace {

using ledger::IdRecord;
using testing::ReadBytes;
using testing::RunCli;
using testing::TempDir;
using testing::WriteBytes;

// A terminal log sighting `count` IDs of the given prefix, each with a handle.
std::string LogOf(char prefix, int count) {
  std::string log;
  for (int i = 1; i <= count; ++i) {
    char id[16];
    // One letter and seven digits make an ID of eight characters, so 'A' with 300 gives
    // "A0000300". Logs with different prefixes share no ID.
    std::snprintf(id, sizeof id, "%c%07d", prefix, i);
    log += std::string("-------- [12:034:") + id + ":h\r\n";
  }
  return log;
}

// Reads the ledger bytes record by record and ignores an incomplete tail. Duplicates collapse in
// the set, so callers also compare the byte size to notice an ID written twice.
std::set<std::string> IdsIn(const std::string& bytes) {
  std::set<std::string> ids;
  for (size_t at = 0; at + ledger::kRecordSize <= bytes.size(); at += ledger::kRecordSize) {
    ids.insert(std::string(IdRecord::FromBytes(std::string_view(bytes).substr(at, ledger::kRecordSize)).TrimmedId()));
  }
  return ids;
}

// Each round starts from 100 seeded records, and two processes add 300 IDs each, so 700 must
// remain. The size shows lost or doubled records, and the 700 distinct IDs show that both runs'
// work survived.
TEST(ConcurrentRunsTest, TwoRegistrationsAtOnceKeepEveryRecordOfBoth) {
  TempDir dir;
  WriteBytes(dir / "a.log", LogOf('A', 300));
  WriteBytes(dir / "b.log", LogOf('B', 300));
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    std::string seed;
    // Seven digits after the K keep the seeded IDs at eight characters, K1000001 to K1000100.
    for (int i = 1; i <= 100; ++i) seed += IdRecord::Make("K" + std::to_string(1000000 + i), "k", "", "0", "1996-05-01 10:00:00").ToBytes();
    WriteBytes(dir / "vorn.dat", seed);
    testing::RunResult a;
    testing::RunResult b;
    // The threads only start the two processes side by side. Each writes its own result, which may
    // be read only after the join.
    std::thread first([&] { a = RunCli({"--dir", dir.path().string(), "register", (dir / "a.log").string()}); });
    std::thread second([&] { b = RunCli({"--dir", dir.path().string(), "register", (dir / "b.log").string()}); });
    first.join();
    second.join();
    EXPECT_EQ(a.exit_code, 0) << a.err;
    EXPECT_EQ(b.exit_code, 0) << b.err;
    const std::string bytes = ReadBytes(dir / "vorn.dat");
    EXPECT_EQ(bytes.size(), 700u * ledger::kRecordSize);
    EXPECT_EQ(IdsIn(bytes).size(), 700u);
  }
}

// A ledger held open in this process changes records while a CLI process registers 300 more.
// Neither side may write back an outdated copy over the other's records.
TEST(ConcurrentRunsTest, AWindowsChangesDuringCliRegistrationsLoseNothingOnEitherSide) {
  TempDir dir;
  std::filesystem::create_directory(dir / "vorn");
  WriteBytes(dir / "a.log", LogOf('A', 300));
  std::string seed;
  for (int i = 1; i <= 100; ++i) seed += IdRecord::Make("K" + std::to_string(1000000 + i), "k", "", "0", "1996-05-01 10:00:00").ToBytes();
  WriteBytes(dir / "vorn.dat", seed);
  WriteBytes(dir / "vorn" / "K1000001.TXT", "first\r\n");

  // The window double: the ledger the window holds, changed through the window's paths.
  platform::ScriptedPrompter prompter;
  ledger::Ledger window(dir.path(), "vorn.dat");
  ASSERT_EQ(window.Open(prompter, platform::NoUiHooks()), ledger::LoadResult::Loaded);
  const auto detail = *window.DetailFilePath("K1000001");
  // The text last seen on disk. The checked save receives it along with the new text, so it has to
  // follow each save.
  std::optional<std::string> detail_seen = ReadBytes(detail);

  testing::RunResult cli;
  std::thread run([&] { cli = RunCli({"--dir", dir.path().string(), "register", (dir / "a.log").string()}); });
  for (int i = 1; i <= 20; ++i) {
    ASSERT_TRUE(window.AppendRecord(IdRecord::Make("W" + std::to_string(1000000 + i), "w", "", "0", "1996-05-01 10:00:00")));
    // The position is looked up afresh on every pass and used at once, because records are being
    // added and removed meanwhile. The IDs updated run from K1000011 to K1000030.
    const auto k = window.FindById("K" + std::to_string(1000010 + i));
    ASSERT_TRUE(k);
    IdRecord updated = window.Record(*k);
    updated.SetHandle("updated");
    ASSERT_TRUE(window.UpdateRecord(*k, updated));
    if (i == 10) {
      // The answer must be queued before the call that asks for it. K1000100 lies outside the
      // updated range, so the deletion does not disturb those checks.
      prompter.QueueAnswers({platform::Answer::No});
      ASSERT_TRUE(window.DeleteRecord(*window.FindById("K1000100"), prompter, platform::NoUiHooks()));
    }
    // A detail save while nobody else writes it: no question, the text is the window's.
    const std::string text = "first\r\nsaved " + std::to_string(i) + "\r\n";
    const auto save = ledger::SaveDetailTextChecked(window.Lock(), detail, text, detail_seen, prompter);
    ASSERT_EQ(save.status, ledger::DetailSaveStatus::Saved);
    // Takes what was written and not `text`, since the file ends with one more line end than the
    // text passed in.
    detail_seen = save.written;
  }
  run.join();
  EXPECT_EQ(cli.exit_code, 0) << cli.err;
  const std::set<std::string> ids = IdsIn(ReadBytes(dir / "vorn.dat"));
  // 100 seeded, 300 from the CLI and 20 appended, less the one deleted, make 419.
  EXPECT_EQ(ReadBytes(dir / "vorn.dat").size(), (100u + 300u + 20u - 1u) * ledger::kRecordSize);
  EXPECT_EQ(ids.size(), 419u);
  EXPECT_TRUE(ids.contains("A0000300") && ids.contains("W1000020") && !ids.contains("K1000100"));
  EXPECT_EQ(ReadBytes(detail), "first\r\nsaved 20\r\n\r\n");
  // The window shows the merged ledger: every update is there, and so is the CLI's work.
  window.FollowFile();
  EXPECT_EQ(window.RecordCount(), 419);
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(window.Record(*window.FindById("K" + std::to_string(1000010 + i))).TrimmedHandle(), "updated");
  }
  EXPECT_TRUE(window.FindById("A0000001"));
  // The one message allowed leaves room for the deletion's question. A question from any of the 20
  // detail saves would exceed it.
  EXPECT_TRUE(prompter.MessageTexts().size() <= 1u) << ::testing::PrintToString(prompter.MessageTexts());
}

// This process holds the ledger's lock itself, so the CLI runs meet a lock owned by another
// process.
TEST(ConcurrentRunsTest, ARunWaitsForTheLockWithANoticeOrRefusesWithNoWait) {
  TempDir dir;
  WriteBytes(dir / "vorn.dat", IdRecord::Make("AAA", "h", "", "0", "1996-05-01 10:00:00").ToBytes());
  ledger::FolderLock lock(dir / "vorn.dat");
  // Being optional, the hold can be released in the middle of the test with reset().
  std::optional<ledger::FolderLock::Hold> hold;
  hold.emplace(lock, ledger::LockMode::Exclusive);
  ASSERT_TRUE(*hold);

  const auto refused = RunCli({"--no-wait", "--dir", dir.path().string(), "count"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "vornbook-cli: " + (dir / "vorn.dat").string() + " は、ほかのプログラムが使用中です。\n");
  // The log named here was never created, yet the message is about the ledger: the lock is tried
  // before the log is missed.
  const auto register_refused =
      RunCli({"--dir", dir.path().string(), "--no-wait", "register", (dir / "none.log").string()});
  EXPECT_EQ(register_refused.exit_code, 1);
  EXPECT_EQ(register_refused.err, "vornbook-cli: " + (dir / "vorn.dat").string() + " は、ほかのプログラムが使用中です。\n");
  // The print helper is handed the choice.
  const auto print_refused =
      RunCli({"--no-wait", "--dir", dir.path().string(), "print", "--output", (dir / "x.pdf").string()});
  EXPECT_EQ(print_refused.exit_code, 1);
  EXPECT_EQ(print_refused.err, "vornbook-cli: " + (dir / "vorn.dat").string() + " は、ほかのプログラムが使用中です。\n");
  // The refused print leaves no output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.pdf"));

  testing::RunResult waited;
  std::thread run([&] { waited = RunCli({"--dir", dir.path().string(), "count"}); });
  // Gives the run time to reach the lock and print its notice. Released too early, the lock would
  // be free and standard error would stay empty.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // Must come before the join, since the run waits for this lock and the join waits for the run.
  hold.reset();
  run.join();
  EXPECT_EQ(waited.exit_code, 0) << waited.err;
  EXPECT_EQ(waited.out, "vorn.dat の登録件数は 1 件です。\n");
  EXPECT_EQ(waited.err, "vornbook-cli: " + (dir / "vorn.dat").string() +
                            " is in use by another process; waiting for it to finish\n");
}

}  // namespace
}  // namespace vorn
