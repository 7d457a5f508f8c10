// A ledger held in memory while another process changes the data file: every write follows
// the file first and re-applies its one change.
#include <gtest/gtest.h>

#include "ledger/ledger.h"
#include "ledger_test_support.h"
#include "platform/scripted_prompter.h"

namespace vorn::ledger {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// `window` holds the ledger as the window does; `other` stands for another process (its own
// lock file open, so the two exclude each other as processes do).
class LedgerFollowTest : public ::testing::Test {
 protected:
  LedgerFollowTest() {
    WriteBytes(dir / "vorn.dat", Bytes({Rec("AAA", "a"), Rec("BBB", "b"), Rec("CCC", "c")}));
    window.Open(prompter, platform::NoUiHooks());
    window.OnReloaded([this] { ++reloads; });
    other.Open(prompter, platform::NoUiHooks());
  }
  std::vector<std::string> FileIds() {
    const std::string bytes = ReadBytes(dir / "vorn.dat");
    std::vector<std::string> ids;
    for (size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
      ids.emplace_back(IdRecord::FromBytes(std::string_view(bytes).substr(at, kRecordSize)).TrimmedId());
    }
    return ids;
  }
  std::vector<std::string> MemoryIds(const Ledger& ledger) {
    std::vector<std::string> ids;
    for (const auto& r : ledger.Records()) ids.emplace_back(r.TrimmedId());
    return ids;
  }

  TempDir dir;
  platform::ScriptedPrompter prompter;
  Ledger window{dir.path(), "vorn.dat"};
  Ledger other{dir.path(), "vorn.dat"};
  int reloads = 0;
};

TEST_F(LedgerFollowTest, AnAppendLandsAfterTheRecordsAnotherProcessAdded) {
  ASSERT_TRUE(other.AppendRecord(Rec("DDD")));
  ASSERT_TRUE(other.AppendRecord(Rec("EEE")));
  ASSERT_TRUE(window.AppendRecord(Rec("FFF")));
  const std::vector<std::string> all = {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF"};
  EXPECT_EQ(FileIds(), all);
  EXPECT_EQ(MemoryIds(window), all);
  EXPECT_EQ(reloads, 1);
  // Its own write is no change of another's: the next one reloads nothing.
  ASSERT_TRUE(window.AppendRecord(Rec("GGG")));
  EXPECT_EQ(reloads, 1);
}

TEST_F(LedgerFollowTest, AnUpdateFindsItsRecordByIdAndADeletionOfAGoneIdSaysSo) {
  platform::ScriptedPrompter told;
  told.QueueAnswers({platform::Answer::No});
  ASSERT_TRUE(other.DeleteRecord(1, told, platform::NoUiHooks()));  // AAA goes: BBB is record 1 now
  ASSERT_TRUE(window.UpdateRecord(2, Rec("BBB", "new")));          // BBB was record 2 here
  EXPECT_EQ(FileIds(), (std::vector<std::string>{"BBB", "CCC"}));
  EXPECT_EQ(window.Record(1), Rec("BBB", "new"));
  EXPECT_EQ(IdRecord::FromBytes(ReadBytes(dir / "vorn.dat").substr(0, kRecordSize)), Rec("BBB", "new"));

  ASSERT_TRUE(other.DeleteRecord(1, told, platform::NoUiHooks()));  // BBB goes
  const std::string before = ReadBytes(dir / "vorn.dat");
  EXPECT_FALSE(window.DeleteRecord(1, told, platform::NoUiHooks()));
  EXPECT_TRUE(window.RecordGone());
  EXPECT_EQ(told.MessageTexts().back(),
            "BBB のデータは、ほかのプログラムによって削除されています。\nデータは削除されていません。");
  EXPECT_EQ(ReadBytes(dir / "vorn.dat"), before);
  EXPECT_EQ(MemoryIds(window), (std::vector<std::string>{"CCC"}));
}

TEST_F(LedgerFollowTest, ADeletionRewritesTheFileAsItIsNowNotAsMemoryWas) {
  for (const char* id : {"DDD", "EEE", "FFF"}) ASSERT_TRUE(other.AppendRecord(Rec(id)));
  platform::ScriptedPrompter told;
  ASSERT_TRUE(window.DeleteRecord(2, told, platform::NoUiHooks()));  // BBB
  EXPECT_EQ(FileIds(), (std::vector<std::string>{"AAA", "CCC", "DDD", "EEE", "FFF"}));
}

TEST_F(LedgerFollowTest, AnUpdateInPlaceOfTheSameSizeIsSeenThroughTheGeneration) {
  ASSERT_TRUE(other.UpdateRecord(3, Rec("CCC", "theirs")));
  EXPECT_EQ(window.FollowFile(), FollowResult::Reloaded);
  EXPECT_EQ(window.Record(3), Rec("CCC", "theirs"));
  EXPECT_EQ(window.FollowFile(), FollowResult::Same);
}

TEST_F(LedgerFollowTest, ARewriteOfMemoryChangedUnderAHoldIsRefusedWhenTheFileMovedOn) {
  // Without the caller's hold another process can slip in between; the rewrite then refuses
  // rather than write over what it never read.
  window.AppendInMemory(Rec("NEW"));
  ASSERT_TRUE(other.AppendRecord(Rec("DDD")));
  NoteFailures failures;
  EXPECT_FALSE(window.RewriteAll({}, failures));
  EXPECT_EQ(FileIds(), (std::vector<std::string>{"AAA", "BBB", "CCC", "DDD"}));
}

}  // namespace
}  // namespace vorn::ledger
