// Inputs on which a naive form of the capture rules lists wrong entries or completes the
// wrong line; each test uses the smallest input that shows it.
#include "capture/capture_fixture.h"
#include "text/byte_text.h"

namespace vorn::capture::testing {
namespace {

using vorn::testing::ReadBytes;
using vorn::testing::Sjis;

const std::string kBulletin = At({{1, "001"}, {7, "NIF00001"}, {17, "05/12"}, {31, "題"}});
const std::string kBulletinHandle = At({{7, "掲示板ハンドル"}, {25, "検索キー："}});
const std::string kBulletinDone =
    Entry("", "NIF00001", "掲示板ハンドル", "    -05-12", kNoTime, "NIF 掲示板");
const std::string kConference = At({{2, "012"}, {6, "CH01"}, {12, "KNOWN001"}, {21, "会議"}});

class MendedFaults : public CaptureFixture {};

// Online the new ID's list line is "■ " + columns 4-15: the handle must not be glued to the ID.
TEST_F(MendedFaults, OnlineBulletinHandleCompletesTheFullEntryOfANewId) {
  FeedOnline({kBulletin, kBulletinHandle});
  EXPECT_EQ(OnlineLines(), std::vector{Marked("■ ", kBulletinDone, 37)});
}

// A known ID's list line is cut to 37 columns by its note: the handle line must not glue the
// record's date to the handle, and its note keeps the label.
TEST_F(MendedFaults, OnlineBulletinHandleOfAKnownIdWithNotes) {
  AddRecord("NIF00001", "登録名", "メモ");
  app.options.AutoSaveData = 1;
  FeedOnline({kBulletin, kBulletinHandle});
  EXPECT_EQ(OnlineLines(), std::vector{Marked("   ", kBulletinDone, 37)});
  const auto notes = ReadBytes(*app.ledger.DetailFilePath("NIF00001"));
  EXPECT_TRUE(notes.ends_with(Sjis("   NIF 掲示板\r\n"))) << vorn::testing::Utf8(notes);
}

// The bulletin entry was refused: the handle line must not re-list the unrelated last line.
TEST_F(MendedFaults, HandleLineAfterARefusedBulletinEntryIsIgnored) {
  const std::string refused = At({{1, "001"}, {7, "ＮＩＦ0001"}, {17, "05/12"}, {31, "題"}});
  Feed(call_mode::kFileAll, {kConference, refused, kBulletinHandle});
  EXPECT_EQ(CaptureLines(),
            std::vector{NotInLedger(Entry("012", "KNOWN001", "会議", kNoDate, kNoTime, "NIF CB/RT"))});
}

TEST_F(MendedFaults, HandleLineAfterABulletinEntryDroppedByReOnlyIsIgnored) {
  AddRecord("KNOWN001", "", "");
  app.options.ReOnly = 1;
  FeedOnline({kConference, kBulletin, kBulletinHandle});
  ASSERT_EQ(OnlineLines().size(), 1u);
  EXPECT_EQ(Utf8Id(OnlineLines()[0]), "KNOWN001");
  EXPECT_EQ(vorn::testing::Utf8(text::Trim(text::Columns(OnlineLines()[0], 17, 36))), "会議");
}

// A merge whose entry carries "NIF 掲示板" remembers the ID, so the handle line finds it.
TEST_F(MendedFaults, MergeRemembersTheTrimmedIdWhenItFillsAHandle) {
  const std::string job = At({{1, "－ JOB番号"}, {11, "５"}, {23, "(NIF00001)"}});
  const std::string with_bulletin_handle =
      At({{2, "012"}, {6, "CH01"}, {12, "NIF00001"}, {21, "NIF 掲示板"}});
  Feed(call_mode::kFileMerge, {job, with_bulletin_handle});
  EXPECT_EQ(app.capture.PendingText, "NIF00001");
  EXPECT_EQ(app.capture.BulletinHandlePending, 1);
}

// "From: " with a "#" and no pending gateway mail: column 7 of the address is blank here, so
// the naive form would list "fghij#x" as an ID.
TEST_F(MendedFaults, AddressLineWithoutAPendingGatewayMailIsIgnored) {
  Feed(call_mode::kFileAll, {Sjis("From: abcde fghij#x")});
  app.capture.PendingHeader = Sjis("- MES(01) フォーラム -");
  Feed(call_mode::kFileAll, {Sjis("From: abcde fghij#x")});
  EXPECT_TRUE(CaptureLines().empty());
  EXPECT_EQ(app.capture.PendingHeader, Sjis("- MES(01) フォーラム -"));
}

// A forum list line whose columns 13-15 are blank would pass the checks as a raw line.
TEST_F(MendedFaults, ForumListLineIsNeverListedItself) {
  const std::string list_line = At({{1, "00001/"}, {8, "ABCD"}, {16, "EFG"}, {23, "ﾊﾝﾄﾞﾙ"}});
  Feed(call_mode::kFileAll, {list_line});
  EXPECT_TRUE(CaptureLines().empty());
  EXPECT_EQ(app.capture.PendingText.size(), 36u);
}

// A message header without a front part from a list line would take its ID from whatever
// PendingText holds (here a board name).
TEST_F(MendedFaults, MessageHeaderWithoutAListLineIsIgnored) {
  Feed(call_mode::kFileAll, {Sjis("#PCV/BBS　ABCDEF GHIJKLMNOP"), Sjis("(01)   96/05/12 12:34")});
  EXPECT_TRUE(CaptureLines().empty());
}

}  // namespace
}  // namespace vorn::capture::testing
