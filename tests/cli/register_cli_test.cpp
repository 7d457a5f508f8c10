/*
 * Runs the register command as a child process on a ledger in a temporary folder and checks what a
 * user would see: exit status, standard output, standard error and the bytes left in vorn.dat. The
 * fixture starts each test with one record, KNOWN001; the test then sets the rules it needs,
 * writes an input and makes the call. Rules and inputs must be on disk before the call, since the
 * child gets only the folder and its arguments. Records are 74 bytes with nothing between them, so
 * in that starting ledger offset 0 is the stored record and offset 74 the first one added.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utime.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "ledger/id_record.h"
#include "ledger/settings.h"
#include "support/archive_fixture.h"
#include "support/test_support.h"
#include "text/date_text.h"

namespace vorn {
namespace {

using ledger::IdRecord;
using testing::ReadBytes;
using testing::RunCli;
using testing::Sjis;
using testing::TempDir;
using testing::WriteBytes;

// Handle and memo are written in UTF-8, as this source is, and converted to cp932 for the record.
// The ID is passed on unconverted, so keep it ASCII.
IdRecord Rec(std::string_view id, std::string_view handle, std::string_view memo = "",
             std::string_view date = "1996-05-01 10:00:00") {
  return IdRecord::Make(id, Sjis(handle), Sjis(memo), "0", date);
}

// The ledger's whole file image: records end to end, with no header, count or separator. Two
// records make 148 bytes.
std::string Bytes(const std::vector<IdRecord>& records) {
  std::string out;
  for (const auto& r : records) out += r.ToBytes();
  return out;
}

// Counts added records only: a run that just overwrites the handle of a known ID expects
// Report(0).
std::string Report(int added) {
  return "登録処理を終了しました。\n新規データは " + std::to_string(added) + " 件でした。\n";
}

// Expected on standard error once a run without `--which` gets as far as registering. A ledger or
// input refused earlier leaves it out, and `--which unregistered` has a text of its own.
const std::string kAllQuestion =
    "vornbook-cli: 取込された全データの登録処理を行います。\nハンドルが無いデータについては、無視します。\n";

class RegisterCliTest : public ::testing::Test {
 protected:
  // Rewrites the ledger from scratch, so a test may call it again to get back to the single stored
  // record.
  void SetUp() override { WriteBytes(dir / "vorn.dat", Bytes({Rec("KNOWN001", "stored", "old memo")})); }
  void Rule(std::string_view key, int value) { settings.write_setting("System", key, value); }
  testing::RunResult Register(std::vector<std::string> args) {
    // The folder option goes before the command name and the test's arguments after it, so an
    // empty list runs a bare `register`.
    args.insert(args.begin(), {"--dir", dir.path().string(), "register"});
    return RunCli(args);
  }

  TempDir dir;
  // Must stay declared after `dir`: members are initialised in declaration order, and this path is
  // built from it.
  ledger::Settings settings{dir / "VORN_E.INI"};
};

// The new ID comes in with the date it has in the source, while KNOWN001 keeps its stored handle
// and memo. No overwrite question is expected, only the opening one.
TEST_F(RegisterCliTest, RegistersADataFileSourceUnderTheStoredRules) {
  Rule("LogListDateSave", 1);
  Rule("LogListMemoSave", 0);
  const auto source = dir / "other.dat";
  WriteBytes(source, Bytes({Rec("NEW00001", "はんどる", "メモ", "1995-01-02 03:04:05"),
                            Rec("KNOWN001", "captured", "m")}));
  const auto result = Register({source.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, Report(1));
  EXPECT_EQ(result.err, kAllQuestion);
  EXPECT_EQ(ReadBytes(dir / "vorn.dat"),
            Bytes({Rec("KNOWN001", "stored", "old memo"), Rec("NEW00001", "はんどる", "メモ", "1995-01-02 03:04:05")}));
}

// Three runs on one ledger, each starting from what the run before left, so their order matters:
// "no" keeps the stored handle, "cancel" adds nothing, and without `--answer` the handle is
// overwritten.
TEST_F(RegisterCliTest, TheOverwriteQuestionTakesTheAnswer) {
  Rule("LogListOverWrite", 0);
  Rule("LogListHandle", -1);
  Rule("LogListInfo", -1);
  const auto log = dir / "today.log";
  WriteBytes(log, Sjis("-------- [12:034:KNOWN001:captured\r\n-------- [12:034:NEW00001:new\r\n"));
  const std::string question =
      "vornbook-cli: KNOWN001 stored\n上記データと同じＩＤが取得データ中にありました。\n設定にそって上書きしますか？\n";

  // NEW00001 is added here although the overwrite is declined: the answer covers the known record
  // only.
  auto result = Register({"--answer", "no", log.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, kAllQuestion + question);  // the first question is answered OK
  EXPECT_EQ(result.out, Report(1));
  EXPECT_EQ(IdRecord::FromBytes(ReadBytes(dir / "vorn.dat").substr(0, 74)).TrimmedHandle(), "stored");

  result = Register({"--answer", "cancel", "--mode", "all", log.string()});
  EXPECT_EQ(result.out, Report(0));
  // Still two records of 74 bytes: NEW00001 was added by the first run and is not added twice.
  EXPECT_EQ(ReadBytes(dir / "vorn.dat").size(), 148u);

  result = Register({log.string()});
  EXPECT_EQ(result.out, Report(0));
  // The handle changes, yet the report above says 0, since both IDs were already in the ledger.
  EXPECT_EQ(IdRecord::FromBytes(ReadBytes(dir / "vorn.dat").substr(0, 74)).TrimmedHandle(), "captured");
}

// The same two IDs as in the overwrite test, but here KNOWN001 raises no question and keeps its
// handle: being in the ledger already, it is not among the lines marked as unregistered.
TEST_F(RegisterCliTest, UnregisteredTakesOnlyMarkedLines) {
  Rule("LogListOverWrite", 0);
  Rule("LogListHandle", -1);
  const auto log = dir / "today.log";
  WriteBytes(log, Sjis("-------- [12:034:KNOWN001:captured\n-------- [12:034:NEW00001:new\n"));
  const auto result = Register({"--which", "unregistered", log.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, Report(1));
  EXPECT_EQ(result.err,
            "vornbook-cli: 未登録データ（■ﾏｰｸﾃﾞｰﾀ）の登録処理を行います。\nハンドルが無いデータについては、無視します。\n");
  EXPECT_EQ(IdRecord::FromBytes(ReadBytes(dir / "vorn.dat").substr(0, 74)).TrimmedHandle(), "stored");
}

TEST_F(RegisterCliTest, AnIdPickListWritesTheDetailFiles) {
  Rule("LogListIdpickOpt", -1);
  const auto pick = dir / "pick.lst";
  WriteBytes(pick, Sjis("NEW00001\tはんどる\tm1\tm2\tm3\tm4\t男\t東京\t3\t96/05/03\t96/05/04\r\n"));
  const auto result = Register({pick.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, Report(1));
  // Detail files go into a folder named after the ledger without its extension, one file per ID.
  // That folder does not exist before the run.
  const std::string detail = testing::Utf8(ReadBytes(dir / "vorn" / "NEW00001.TXT"));
  EXPECT_TRUE(detail.starts_with("Memo1 : m1\r\n")) << detail;
  EXPECT_TRUE(detail.ends_with("\r\n\r\n")) << detail;
}

// A regular file in the folder's place makes every path below it impossible to create. The ledger
// must still gain its record, and the exit status alone tells a script that the notes were lost.
TEST_F(RegisterCliTest, NotesThatCannotBeWrittenFailTheRun) {
  Rule("LogListIdpickOpt", -1);
  WriteBytes(dir / "vorn", "a plain file where the detail folder belongs");
  const auto pick = dir / "pick.lst";
  WriteBytes(pick, Sjis("NEW00001\tはんどる\tm1\tm2\tm3\tm4\t男\t東京\t3\t96/05/03\t96/05/04\r\n"));
  const auto result = Register({pick.string()});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, Report(1));  // the ledger itself was saved
  EXPECT_EQ(result.err, kAllQuestion + "vornbook-cli: 詳細データ 1 件を書き込めませんでした。\n" +
                            (dir / "vorn" / "NEW00001.TXT").string() + "\n");
  EXPECT_EQ(ReadBytes(dir / "vorn.dat").size(), 148u);
}

TEST_F(RegisterCliTest, AFileSizeLimitFailsTheWriteWithItsMessage) {
  std::vector<IdRecord> records;
  for (int i = 0; i < 20; ++i) records.push_back(Rec("ID" + std::to_string(i), "h"));
  WriteBytes(dir / "vorn.dat", Bytes(records));
  const auto log = dir / "today.log";
  WriteBytes(log, Sjis("-------- [12:034:NEW00001:new\n-------- [12:034:NEW00002:new\n"));
  // The child gets the limit (the ledger may not grow; its standard error file can hold the
  // messages) and the default action of the signal it raises.
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // The 20 records take 1480 bytes and the limit is 1490, so the old ledger fits but even one more
  // record, at 1554, does not.
  small.rlim_cur = 20 * 74 + 10;
  // An ignored signal stays ignored across exec, which would hide how the command itself deals
  // with it. Left at its default action, SIGXFSZ ends a process, and no EFBIG message could
  // follow.
  const auto old_action = std::signal(SIGXFSZ, SIG_DFL);
  ::setrlimit(RLIMIT_FSIZE, &small);
  const auto result = Register({log.string()});
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Limit and signal are put back before the first check, so that a failure report or a later test
  // is not bound by them. Raising the limit again works because only the soft one was lowered.
  std::signal(SIGXFSZ, old_action);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, kAllQuestion + "vornbook-cli: " + (dir / "vorn.dat").string() +
                            " に書き込めませんでした。\n"
                            "今回の登録内容は保存されていません。取込リストは登録前の状態に戻しました。\n" +
                            std::strerror(EFBIG) + "\n");
  // The failed write leaves the old ledger byte for byte, not a file cut off at the limit.
  EXPECT_EQ(ReadBytes(dir / "vorn.dat"), Bytes(records));
}

TEST_F(RegisterCliTest, ALinkedLedgerIsWrittenThroughAndStaysALink) {
  std::filesystem::create_directory(dir / "sync");
  std::filesystem::rename(dir / "vorn.dat", dir / "sync" / "vorn.dat");
  // The target is relative to the link's own folder. Saving by renaming a new file onto vorn.dat
  // would replace the link and leave sync/vorn.dat at 74 bytes.
  std::filesystem::create_symlink("sync/vorn.dat", dir / "vorn.dat");
  const auto log = dir / "today.log";
  WriteBytes(log, Sjis("-------- [12:034:NEW00001:new\n"));
  const auto result = Register({log.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "vorn.dat"));
  EXPECT_EQ(ReadBytes(dir / "sync" / "vorn.dat").size(), 148u);
}

TEST_F(RegisterCliTest, AReadOnlyOrSpecialLedgerIsRefusedWithTheReason) {
  const std::string before = ReadBytes(dir / "vorn.dat");
  ::chmod((dir / "vorn.dat").c_str(), 0444);
  const auto log = dir / "today.log";
  WriteBytes(log, Sjis("-------- [12:034:NEW00001:new\n"));
  auto result = Register({log.string()});
  EXPECT_EQ(result.exit_code, 1);
  // The opening question is part of this text, so a read-only ledger is loaded and fails only when
  // it is saved. The FIFO below is refused on loading, before any question.
  EXPECT_EQ(result.err, kAllQuestion + "vornbook-cli: " + (dir / "vorn.dat").string() +
                            " に書き込めませんでした。\n"
                            "今回の登録内容は保存されていません。取込リストは登録前の状態に戻しました。\n" +
                            std::strerror(EACCES) + "\n");
  EXPECT_EQ(ReadBytes(dir / "vorn.dat"), before);

  std::filesystem::remove(dir / "vorn.dat");
  // Opening a FIFO for reading normally blocks until a writer appears, so a command that just
  // opened its ledger would hang here.
  ASSERT_EQ(::mkfifo((dir / "vorn.dat").c_str(), 0600), 0);
  result = Register({log.string()});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "vornbook-cli: " + (dir / "vorn.dat").string() +
                            " を読み込めません。\nNot a regular file\nデータファイルは変更されません。\n");
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "vorn.dat"));
}

TEST_F(RegisterCliTest, HalfWidthKatakanaAreRegisteredAsTheyStand) {
  const auto log = dir / "kana.log";
  // In cp932 these two kana are the bytes C5 B6, which also form valid UTF-8 for the single
  // character U+0176. Detection must settle on cp932; when UTF-8 is forced, that character has no
  // cp932 form and one 〓 is stored.
  WriteBytes(log, Sjis("-------- [12:034:NEW00001:ﾅｶ\n"));
  for (const auto& [args, handle] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{log.string()}, "ﾅｶ"},
           {{"--input-encoding", "cp932", log.string()}, "ﾅｶ"},
           {{"--input-encoding", "utf-8", log.string()}, "〓"}}) {
    // Without this the second pass would find NEW00001 already registered and read a record left
    // by the first.
    SetUp();
    const auto result = Register(args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(IdRecord::FromBytes(ReadBytes(dir / "vorn.dat").substr(74, 74)).TrimmedHandle(),
              Sjis(handle));
  }
  EXPECT_EQ(Register({"--input-encoding", "latin1", log.string()}).exit_code, 2);
}

// A full ledger is a warning, not a failure: the status stays 0 and the report says 0 records
// added.
TEST_F(RegisterCliTest, AFullLedgerWarnsOnStandardError) {
  std::vector<IdRecord> records;
  for (int i = 0; i < ledger::kMaxRecords; ++i) records.push_back(Rec("ID" + std::to_string(i), "h"));
  WriteBytes(dir / "vorn.dat", Bytes(records));
  const auto log = dir / "today.log";
  WriteBytes(log, Sjis("-------- [12:034:NEW00001:new\n"));
  const auto result = Register({log.string()});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, Report(0));
  EXPECT_EQ(result.err, kAllQuestion +
                            "vornbook-cli: vorn.dat のデータ数が上限に達しています。\n別のデータファイルを作成して、そちらでご利用ください。\n");
}

TEST_F(RegisterCliTest, RefusalsAndUsageErrors) {
  const std::string before = ReadBytes(dir / "vorn.dat");
  // The ledger on disk is vorn.dat; the upper-case spelling must be recognised as the same file
  // even where the file system tells case apart.
  auto result = Register({(dir / "VORN.DAT").string()});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "vornbook-cli: " + (dir / "VORN.DAT").string() +
                            " は現在使用しているデータファイルです。\nこのファイルの読み込みは出来ません。\n");
  result = Register({(dir / "missing.log").string()});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadBytes(dir / "vorn.dat"), before);

  // Usage errors end with 2, inputs that are refused or cannot be read with 1.
  EXPECT_EQ(Register({}).exit_code, 2);
  EXPECT_EQ(Register({"--mode", "online", "a.log"}).exit_code, 2);
  EXPECT_EQ(Register({"--which", "selected", "a.log"}).exit_code, 2);
  EXPECT_EQ(Register({"--answer"}).exit_code, 2);
}

TEST_F(RegisterCliTest, RegistersAFolderMixingPlainLogsAndArchivesInOneRun) {
  const auto logs = dir / "logs";
  std::filesystem::create_directories(logs / "pack");
  WriteBytes(logs / "a.log", Sjis("-------- [12:034:NEW00001:one\n"));
  WriteBytes(logs / "pack/b.log", Sjis("-------- [12:035:NEW00002:two\n-------- [12:036:KNOWN001:known\n"));
  testing::Lha(logs / "pack", logs / "b.lzh", {"b.log"});
  // Only the archive keeps b.log now; left in place, the plain copy would be read as a further
  // input.
  std::filesystem::remove_all(logs / "pack");
  testing::WriteArchive(logs / "c.tar.gz", testing::Packing::TarGz,
                        {{"NIFTY/c.log", Sjis("-------- [12:037:NEW00003:three\n-------- [12:038:NEW00001:one\n")}});
  WriteBytes(logs / "d.lzh", "damaged");
  const auto result = Register({logs.string()});
  EXPECT_EQ(result.exit_code, 1);
  // NEW00001 occurs in a.log and again inside c.tar.gz but counts once, and KNOWN001 is not new.
  // The damaged d.lzh sets the status to 1 without holding back the rest.
  EXPECT_EQ(result.out, Report(3));
  EXPECT_EQ(result.err, "vornbook-cli: " + (logs / "d.lzh").string() +
                            ": damaged archive: not in a form that can be read\n"
                            "vornbook-cli: 3 inputs read, 1 skipped\n" + kAllQuestion);
  const std::string data = ReadBytes(dir / "vorn.dat");
  ASSERT_EQ(data.size(), 4 * ledger::kRecordSize);
  // New records follow the stored one in the order the inputs are read: a.log, b.lzh, c.tar.gz.
  for (const auto& [k, id] : {std::pair{0, "KNOWN001"}, {1, "NEW00001"}, {2, "NEW00002"}, {3, "NEW00003"}}) {
    EXPECT_EQ(IdRecord::FromBytes(data.substr(74 * k, 74)).TrimmedId(), id);
  }
}

TEST_F(RegisterCliTest, TheFileTimeStampDatesTheNewRecord) {
  Rule("LogListDateSave", 2);
  const auto log = dir / "today.log";
  WriteBytes(log, Sjis("-------- [12:034:NEW00001:new\n"));
  // 1996-04-20 11:33:20 UTC. The expected date is worked out in local time, so the test holds in
  // any zone it shares with the child.
  const std::time_t stamp = 830000000;
  utimbuf times{stamp, stamp};
  ASSERT_EQ(::utime(log.c_str(), &times), 0);
  const auto result = Register({log.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const IdRecord added = IdRecord::FromBytes(ReadBytes(dir / "vorn.dat").substr(74, 74));
  EXPECT_EQ(added.Date(), text::DateStamp(text::ToLocal(stamp)));
}

}  // namespace
}  // namespace vorn
