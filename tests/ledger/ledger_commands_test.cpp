// The delete command, the existence checks and the old-format conversion, through the
// messages the user sees.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "ledger/ledger.h"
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

// Opens a ledger over the given records. The members are built before the constructor body runs,
// so the file is written into an existing folder and is in place before Open reads it. Messages
// from Open land in the same prompter, so a test that compares the whole list also proves that
// opening was silent.
struct Fixture {
  Fixture(const std::vector<IdRecord>& records) {
    WriteBytes(dir / "vorn.dat", Bytes(records));
    ledger.Open(prompter, platform::NoUiHooks());
  }
  TempDir dir;
  platform::ScriptedPrompter prompter;
  Ledger ledger{dir.path(), "vorn.dat"};
};

TEST(DeleteCommand, AnEmptyLedgerSaysSo) {
  Fixture f({});
  EXPECT_FALSE(RunDeleteCommand(f.ledger, "AAA", "h", "", f.prompter, platform::NoUiHooks()));
  EXPECT_EQ(f.prompter.MessageTexts(), std::vector<std::string>{"vorn.dat にデータがありません"});
  EXPECT_EQ(f.prompter.boxes()[0].icon, Icon::Information);
}

// ID and handle agree with the record here; the empty memo against "m" is enough to prevent a
// match.
TEST(DeleteCommand, NeedsAnExactMatchOfAllThreeFields) {
  Fixture f({Rec("AAA", "h", "m")});
  EXPECT_FALSE(RunDeleteCommand(f.ledger, "AAA", "h", "", f.prompter, platform::NoUiHooks()));
  EXPECT_EQ(f.prompter.MessageTexts(),
            std::vector<std::string>{"入力データと同じ内容のデータが存在しません。"});
  EXPECT_EQ(f.prompter.boxes()[0].icon, Icon::Warning);
}

// The two records differ just in their group, which is not part of the match. Either would fit,
// and the bytes left at the end show that record 1 was the one removed.
TEST(DeleteCommand, AsksFirstAndActsOnTheLowerIndex) {
  Fixture f({Rec("AAA", "h", "m"), Rec("AAA", "h", "m", "1")});
  f.prompter.QueueAnswers({Answer::No});
  EXPECT_FALSE(RunDeleteCommand(f.ledger, "AAA ", "h", "m", f.prompter, platform::NoUiHooks()));
  EXPECT_EQ(f.ledger.RecordCount(), 2);
  f.prompter.QueueAnswers({Answer::Yes});
  EXPECT_TRUE(RunDeleteCommand(f.ledger, "AAA", "h", "m", f.prompter, platform::NoUiHooks()));
  EXPECT_EQ(ReadBytes(f.dir / "vorn.dat"), Rec("AAA", "h", "m", "1").ToBytes());
  EXPECT_EQ(f.prompter.MessageTexts().back(), "データを削除します。よろしいですか？");
}

// The first call finds its record and must add no message, so the two expected texts belong to the
// two failing calls, in order.
TEST(ExistenceCheck, EachCommandHasItsOwnAdvice) {
  Fixture f({Rec("AAA", "h")});
  EXPECT_TRUE(CheckShownDataExist(f.ledger, ExistenceCheck::DetailWindow, "AAA", "h", "", f.prompter));
  EXPECT_FALSE(CheckShownDataExist(f.ledger, ExistenceCheck::DetailWindow, "AAA", "x", "", f.prompter));
  EXPECT_FALSE(CheckShownDataExist(f.ledger, ExistenceCheck::DateCorrection, "BBB", "h", "", f.prompter));
  EXPECT_EQ(f.prompter.MessageTexts(),
            (std::vector<std::string>{
                "vorn.dat に該当データが存在しません\n"
                "詳細ウインドウは、データファイルに存在するデータのみ使用する事ができます。\n"
                "データ登録をしてからご使用ください。",
                "vorn.dat に該当データが存在しません\n"
                "「DATEデータの修正」は、データファイルに存在するデータの修正をする機能です。\n"
                "修正したいデータを表示の上、ご使用ください。"}));
}

// Builds one record of the old format: 8 + 20 + 26 + 1 = 55 bytes, the current 74 without the
// 19-byte date. Values that are too long are cut, shorter ones padded with spaces. The memo is
// taken as raw bytes, so non-ASCII text would have to be encoded by the caller.
std::string OldRecord(const std::string& id, const std::string& handle_utf8, const std::string& memo,
                      char group) {
  std::string r = id;
  r.resize(8, ' ');
  // Encoded before it is padded, since the field width counts cp932 bytes: "はんどる" takes 12 bytes
  // in UTF-8 but 8 here, leaving 12 spaces.
  std::string h = Sjis(handle_utf8);
  h.resize(20, ' ');
  std::string m = memo;
  m.resize(26, ' ');
  return r + h + m + group;
}

const char* const kConversionWarning =
    "現在使用の VORN V1.71以前対応「VORN.DAT」は使用できません。\n"
    "これより 新版へのデータ変換作業に入ります。";
const char* const kConversionDone =
    " 新VORN.DAT に変換しました。\n\n※　旧VORN.DAT は「VORN.BAK」という名で、保管されています。";

// The file is named in capitals while the ledger asks for "vorn.dat": the conversion must find it
// regardless of case and write the result back under the existing name. Old records have no date,
// so each converted one gets the blank date pattern.
TEST(ConvertOldFormat, ConvertsOnceAndKeepsTheBackup) {
  TempDir dir;
  const std::string old = OldRecord("AAA", "はんどる", "memo", '2') + OldRecord("BBB", "", "", '0');
  WriteBytes(dir / "VORN.DAT", old);
  platform::ScriptedPrompter prompter;
  Ledger ledger(dir.path(), "vorn.dat");
  ASSERT_EQ(ledger.Open(prompter, platform::NoUiHooks()), LoadResult::Loaded);
  EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{kConversionWarning, kConversionDone}));
  EXPECT_EQ(ReadBytes(dir / "VORN.BAK"), old);
  EXPECT_EQ(ReadBytes(dir / "VORN.DAT"),
            Bytes({Rec("AAA", "はんどる", "memo", "2", "    -  -     :  :  "),
                   Rec("BBB", "", "", "0", "    -  -     :  :  ")}));
  EXPECT_FALSE(std::filesystem::exists(dir / "VORN.$A$"));

  // Emptied so that the second start is judged by its own messages. The file now holds 2 × 74 =
  // 148 bytes in the current format and must not be converted again.
  prompter.Clear();
  Ledger again(dir.path(), "vorn.dat");
  ASSERT_EQ(again.Open(prompter, platform::NoUiHooks()), LoadResult::Loaded);
  EXPECT_TRUE(prompter.boxes().empty());
  EXPECT_EQ(again.RecordCount(), 2);
}

// The conversion writes to VORN.$A$ first. Here that name is a link to a file of the user's, and
// writing through it would destroy "important". The expected EEXIST is what an exclusive create
// reports when the name is taken, even by a link.
TEST(ConvertOldFormat, AWorkingFileThatIsALinkIsNeverWrittenThrough) {
  TempDir dir;
  const std::string old = OldRecord("AAA", "", "", '0');
  WriteBytes(dir / "VORN.DAT", old);
  std::filesystem::create_directory(dir / "elsewhere");
  WriteBytes(dir / "elsewhere" / "important.conf", "important");
  std::filesystem::create_symlink("elsewhere/important.conf", dir / "VORN.$A$");
  platform::ScriptedPrompter prompter;
  Ledger ledger(dir.path(), "vorn.dat");
  ledger.Open(prompter, platform::NoUiHooks());
  const auto texts = prompter.MessageTexts();
  ASSERT_GE(texts.size(), 2u);  // then the stray bytes of the unconverted file
  EXPECT_EQ(texts[0], kConversionWarning);
  EXPECT_EQ(texts[1], (dir / "VORN.DAT").string() + " を変換できませんでした。\n" + std::strerror(EEXIST) +
                         "\nデータファイルは変更されていません。");
  EXPECT_EQ(ReadBytes(dir / "elsewhere" / "important.conf"), "important");
  // Guards against the link itself being renamed over the data file, which would leave the bytes
  // of another file posing as the ledger.
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "VORN.DAT"));
  EXPECT_EQ(ReadBytes(dir / "VORN.DAT"), old);
}

// The content would qualify for conversion; the name alone decides. The load result is left
// unchecked because 110 bytes are no whole number of 74-byte records.
TEST(ConvertOldFormat, OnlyTheDefaultFileIsConverted) {
  TempDir dir;
  const std::string old = OldRecord("AAA", "", "", '0') + OldRecord("BBB", "", "", '0');
  WriteBytes(dir / "other.dat", old);
  platform::ScriptedPrompter prompter;
  Ledger ledger(dir.path(), "other.dat");
  ledger.Open(prompter, platform::NoUiHooks());
  EXPECT_EQ(ReadBytes(dir / "other.dat"), old);
}

// The new backup takes the name VORN.BAK and the earlier one moves on to VORN.BAK.1, because their
// contents differ.
TEST(ConvertOldFormat, AnEarlierBackupIsNeverLost) {
  TempDir dir;
  WriteBytes(dir / "VORN.BAK", "earlier backup");
  const std::string old = OldRecord("AAA", "", "", '0');
  WriteBytes(dir / "vorn.dat", old);
  platform::ScriptedPrompter prompter;
  Ledger ledger(dir.path(), "vorn.dat");
  ledger.Open(prompter, platform::NoUiHooks());
  EXPECT_EQ(ReadBytes(dir / "VORN.BAK"), old);
  EXPECT_EQ(ReadBytes(dir / "VORN.BAK.1"), "earlier backup");
}

// The existing backup equals the data file byte for byte, so it is kept as it is; numbering it
// would only pile up copies on each retry. The partial working file is a regular file, unlike the
// link in the test above, and must not block the new attempt.
TEST(ConvertOldFormat, AConversionKilledAfterItsBackupLeavesNoSecondBackup) {
  TempDir dir;
  const std::string old = OldRecord("AAA", "", "", '0');
  WriteBytes(dir / "vorn.dat", old);
  WriteBytes(dir / "VORN.BAK", old);        // made before the kill
  WriteBytes(dir / "VORN.$A$", "partial");  // the working file it was writing
  platform::ScriptedPrompter prompter;
  Ledger ledger(dir.path(), "vorn.dat");
  ASSERT_EQ(ledger.Open(prompter, platform::NoUiHooks()), LoadResult::Loaded);
  EXPECT_EQ(ledger.RecordCount(), 1);
  EXPECT_EQ(ReadBytes(dir / "VORN.BAK"), old);
  EXPECT_FALSE(std::filesystem::exists(dir / "VORN.BAK.1"));
  EXPECT_FALSE(std::filesystem::exists(dir / "VORN.$A$"));
}

TEST(ConvertOldFormat, ACurrentLedgerWithAForeignFirstDateSurvivesRestarts) {
  TempDir dir;
  // A registration copies a foreign date into record 1: it is stored blank, so the ledger
  // still reads as the current format at the next two starts.
  platform::ScriptedPrompter prompter;
  {
    Ledger ledger(dir.path(), "vorn.dat");
    ledger.Open(prompter, platform::NoUiHooks());
    ASSERT_TRUE(ledger.AppendRecord(Rec("AAA", "h", "", "0", "19960503 090500     ")));
    ASSERT_TRUE(ledger.AppendRecord(Rec("BBB", "h")));
  }
  // Taken after the writing ledger is gone; the two starts below must leave these bytes untouched.
  const std::string bytes = ReadBytes(dir / "vorn.dat");
  for (int start = 0; start < 2; ++start) {
    Ledger ledger(dir.path(), "vorn.dat");
    ASSERT_EQ(ledger.Open(prompter, platform::NoUiHooks()), LoadResult::Loaded);
    EXPECT_EQ(ledger.RecordCount(), 2);
  }
  EXPECT_TRUE(prompter.boxes().empty());
  EXPECT_EQ(ReadBytes(dir / "vorn.dat"), bytes);
  EXPECT_FALSE(std::filesystem::exists(dir / "VORN.BAK"));
}

TEST(ConvertOldFormat, DamagedDatesInACurrentLedgerAreNamedAndNothingIsConverted) {
  std::string ledger_bytes;
  for (int i = 1; i <= 100; ++i) ledger_bytes += Rec("ID" + std::to_string(i), "h", "m").ToBytes();
  struct Case {
    std::vector<int> damaged;  // records whose bytes 56 to 74 are zeroed
    std::string named;
  };
  // At most ten record numbers are listed and the rest are counted: twelve damaged records give
  // ten numbers and "2 more".
  for (const Case& c : {Case{{1}, "1"}, Case{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 40}, "1, 2, 3, 4, 5, 6, 7, 8, 9, 10 ほか 2 件"}}) {
    TempDir dir;
    std::string bytes = ledger_bytes;
    // Record k starts at (k - 1) × 74 and its date 55 bytes later, so record 40 is zeroed from
    // offset 2941 for 19 bytes, up to its end.
    for (const int k : c.damaged) bytes.replace(static_cast<size_t>(k - 1) * 74 + 55, 19, 19, '\0');
    WriteBytes(dir / "vorn.dat", bytes);
    platform::ScriptedPrompter prompter;
    Ledger ledger(dir.path(), "vorn.dat");
    ASSERT_EQ(ledger.Open(prompter, platform::NoUiHooks()), LoadResult::Loaded);
    EXPECT_EQ(ledger.RecordCount(), 100);
    // In the second case record 2 is itself damaged, yet its other fields must still be readable.
    EXPECT_EQ(ledger.Record(2).TrimmedId(), "ID2");
    EXPECT_EQ(prompter.MessageTexts(),
              std::vector<std::string>{"vorn.dat のレコード " + c.named +
                                       " の日付が壊れています。\n旧形式への変換は行わず、このまま読み込みます。"});
    EXPECT_EQ(ReadBytes(dir / "vorn.dat"), bytes);
    EXPECT_FALSE(std::filesystem::exists(dir / "VORN.BAK"));
  }
}

TEST(ConvertOldFormat, AnOldFileIsKnownByMostOfItsRecords) {
  // 74 old records (55 bytes each) make a length that 74 divides too.
  TempDir dir;
  std::string old;
  // 74 × 55 = 4070 bytes could equally be 55 current records, so the length cannot settle the
  // format and the content has to.
  for (int i = 0; i < 74; ++i) old += OldRecord("ID" + std::to_string(i), "", "", static_cast<char>('0' + i % 10));
  WriteBytes(dir / "vorn.dat", old);
  platform::ScriptedPrompter prompter;
  Ledger ledger(dir.path(), "vorn.dat");
  ASSERT_EQ(ledger.Open(prompter, platform::NoUiHooks()), LoadResult::Loaded);
  EXPECT_EQ(ledger.RecordCount(), 74);
  // Records count from 1 but these IDs from 0, hence ID73 in record 74. Read as the current
  // format, the file would yield just 55 records.
  EXPECT_EQ(ledger.Record(74).TrimmedId(), "ID73");
  EXPECT_EQ(ReadBytes(dir / "VORN.BAK"), old);
}

// Exactly 2000 records already bring this advice, whereas the count report of the ledger adds its
// own from 2001 on. The advice comes second, straight after the conversion warning.
TEST(ConvertOldFormat, ManyOldRecordsGetTheListAdvice) {
  TempDir dir;
  std::string old;
  for (int i = 0; i < 2000; ++i) old += OldRecord("ID" + std::to_string(i), "", "", '0');
  WriteBytes(dir / "vorn.dat", old);
  platform::ScriptedPrompter prompter;
  Ledger ledger(dir.path(), "vorn.dat");
  ledger.Open(prompter, platform::NoUiHooks());
  ASSERT_EQ(prompter.MessageTexts().size(), 3u);
  EXPECT_EQ(prompter.MessageTexts()[1],
            "登録件数が2000件を越えているファイルです。\n2000件以上の登録は、リスト表示で全件表示が出来ません。\n"
            "別ファイルにわけて登録しておく事をお薦めします。");
  EXPECT_EQ(ledger.RecordCount(), 2000);
}

}  // namespace
}  // namespace vorn::ledger
