#include "mainwin/qt_ledger_follower.h"

#include <QTest>

#include <gtest/gtest.h>

#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace vorn::mainwin {
namespace {

using testing::TempDir;
using testing::WriteBytes;

ledger::IdRecord Rec(const std::string& id) {
  return ledger::IdRecord::Make(id, "h", "", "0", "1996-05-03 09:05:00");
}

// While the program is idle, what another process writes is read in shortly after, by an
// append in place and by a rewrite that replaces the file alike; the program's own writes
// read nothing again.
TEST(LedgerFollower, ReadsInWhatAnotherProcessWroteWhileIdle) {
  TempDir dir;
  WriteBytes(dir / "vorn.dat", Rec("AAA").ToBytes());
  platform::ScriptedPrompter prompter;
  ledger::Ledger shown(dir.path(), "vorn.dat");
  ASSERT_EQ(shown.Open(prompter, platform::NoUiHooks()), ledger::LoadResult::Loaded);
  int reloads = 0;
  shown.OnReloaded([&reloads] { ++reloads; });
  LedgerFollower follower(shown);

  ledger::Ledger other(dir.path(), "vorn.dat");
  ASSERT_EQ(other.Open(prompter, platform::NoUiHooks()), ledger::LoadResult::Loaded);
  ASSERT_TRUE(other.AppendRecord(Rec("BBB")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown.RecordCount() == 2; }, 5000));
  ledger::NoteFailures failures;
  other.AppendInMemory(Rec("CCC"));
  ASSERT_TRUE(other.RewriteAll({}, failures));  // a new file takes the name
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown.RecordCount() == 3; }, 5000));
  EXPECT_EQ(shown.Record(3).TrimmedId(), "CCC");

  const int before = reloads;
  ASSERT_TRUE(shown.AppendRecord(Rec("DDD")));
  QTest::qWait(400);
  EXPECT_EQ(reloads, before);
  ASSERT_TRUE(other.AppendRecord(Rec("EEE")));  // the same object follows further changes too
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown.RecordCount() == 5; }, 5000));
}

}  // namespace
}  // namespace vorn::mainwin
