// vornbook-cli capture, end to end in a fresh program folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "capture/capture_fixture.h"
#include "ledger/id_record.h"
#include "support/archive_fixture.h"
#include "text/cp932.h"

namespace vorn::capture::testing {
namespace {

using vorn::testing::ReadBytes;
using vorn::testing::Sjis;
using vorn::testing::TempDir;
using vorn::testing::WriteBytes;

// What one run of the program left behind: the tests write input files and settings into a fresh
// folder, run the real program on them through the shell, and compare these three values exactly.
// A status of -1 means the program did not exit by itself, for instance because a signal ended it.
struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Guards spaces and the like from the shell. There is no escaping, so `s` must hold no single
// quote.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

class CaptureCli : public ::testing::Test {
 public:
  // `args` goes to the shell as it stands, so a test can pass several inputs or a redirection of
  // its own. Standard output comes through the pipe and standard error goes to a file, which keeps
  // the two apart.
  CliRun Run(const std::string& args) {
    const auto err_path = dir / "stderr.txt";
    const std::string command = std::string(VORN_CLI_PATH) + " --dir " + Quoted(dir.path()) +
                                " capture " + args + " 2>" + Quoted(err_path);
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    // The pipe is drained to its end first, so the program cannot block on a full pipe while it is
    // waited for. The error text is complete only once `pclose` has returned.
    const int rc = pclose(pipe);
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    run.err = ReadBytes(err_path);
    return run;
  }
  // Returns the path already quoted, ready to be joined into the arguments of `Run`.
  std::string File(std::string_view name, const std::string& bytes) {
    WriteBytes(dir / name, bytes);
    return Quoted(dir / name);
  }
  // New for each test, and passed as `--dir`, so a `vorn.dat` or `VORN_E.INI` written here is what
  // the program under test opens.
  TempDir dir;
};

// A log line laid out by column, counted from 1: an eight-letter ID fills 12 to 19, column 20
// stays blank and the handle starts at 21. The text comes back in cp932.
std::string Conference(std::string_view id, std::string_view handle) {
  return At({{2, "012"}, {6, "CH01"}, {12, id}, {21, handle}});
}
std::string Listed(std::string_view id, std::string_view handle) {
  return NotInLedger(Entry("012", id, handle, kNoDate, kNoTime, "NIF CB/RT"));
}

// The same ID is seen first without a handle, then with one. Merging gives a single line that
// carries the handle; `--mode all` keeps both sightings in order. Output is cp932 unless
// `--encoding` says otherwise, hence the conversion of the second expectation.
TEST_F(CaptureCli, MergesByDefaultAndListsAllOnRequest) {
  const std::string log = File("talk.log", Conference("ABC12345", "") + "\r\n" +
                                               Conference("ABC12345", "名前") + "\r\n");
  const CliRun merged = Run(log);
  EXPECT_EQ(merged.status, 0);
  EXPECT_EQ(merged.out, Listed("ABC12345", "名前") + "\n");
  const CliRun all = Run("--mode all --encoding utf-8 " + log);
  EXPECT_EQ(all.out, text::Cp932ToUtf8(Listed("ABC12345", "") + "\n" + Listed("ABC12345", "名前") + "\n"));
}

// The list of all is printed as it grows; a bulletin's handle line still completes the entry
// listed just before it, and only that one.
TEST_F(CaptureCli, TheListOfAllCompletesTheBulletinEntryListedLast) {
  const auto bulletin = [](std::string_view id) {
    return At({{1, "001   "}, {7, id}, {17, "05/12 12:34   タイトル"}});
  };
  const std::string handle_line = At({{7, "掲示板ハンドル"}, {25, "検索キー："}});
  // The second handle line follows the conference line of ID000004, so neither that entry nor the
  // bulletin ID000003 before it may take the handle. The last handle line has no line end and must
  // still count.
  const std::string log = File("board.log", bulletin("ID000001") + "\r\n" + handle_line + "\r\n" +
                                                Conference("ID000002", "") + "\r\n" +
                                                bulletin("ID000003") + "\r\n" +
                                                Conference("ID000004", "") + "\r\n" + handle_line +
                                                "\r\n" + bulletin("ID000005") + "\r\n" + handle_line);
  // A bulletin line gives no year, so the date is listed with four blanks before -05-12.
  const auto board = [](std::string_view id, std::string_view handle) {
    return NotInLedger(Entry("", id, handle, "    -05-12", kNoTime, "NIF 掲示板")) + "\n";
  };
  const CliRun all = Run("--mode all " + log);
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.out, board("ID000001", "掲示板ハンドル") + Listed("ID000002", "") + "\n" +
                         board("ID000003", "") + Listed("ID000004", "") + "\n" +
                         board("ID000005", "掲示板ハンドル"));
}

TEST_F(CaptureCli, AListThatCannotBeWrittenFailsTheRun) {
  const auto full = vorn::testing::FullDevice(dir);
  if (full.empty()) GTEST_SKIP() << "a full device needs root";
  const std::string log = File("talk.log", Conference("ABC12345", "名前") + "\r\n");
  // The redirection inside `args` replaces the pipe as standard output, so the failed write shows
  // up only in the exit status and the error text.
  const CliRun run = Run(log + " >" + Quoted(full));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vornbook-cli: write error: " + std::string(std::strerror(ENOSPC)) + "\n");
}

// The handle is the bytes C5 B6, valid both as two cp932 katakana and as one UTF-8 letter that
// cp932 lacks. Left to the bytes it stays katakana; forced to UTF-8 it becomes the substitute 〓.
TEST_F(CaptureCli, InputEncodingIsChosenOrSettledByTheBytes) {
  const std::string log = File("kana.log", Conference("ABC12345", "ﾅｶ") + "\n");
  EXPECT_EQ(Run(log).out, Listed("ABC12345", "ﾅｶ") + "\n");
  EXPECT_EQ(Run("--input-encoding cp932 " + log).out, Listed("ABC12345", "ﾅｶ") + "\n");
  EXPECT_EQ(Run("--input-encoding utf-8 " + log).out, Listed("ABC12345", "〓") + "\n");
  EXPECT_EQ(Run("--mode online --input-encoding auto " + log).out,
            Marked("■ ", Entry("012", "ABC12345", "ﾅｶ", kNoDate, kNoTime, "NIF CB/RT"), 37) + "\n");
}

TEST_F(CaptureCli, ChoosesTheModeByExtension) {
  EXPECT_EQ(Run(File("ids.LST", Sjis("ABC12345\t名前\tm\n"))).out,
            NotInLedger(Entry("", "ABC12345", "名前", kNoDate, kNoTime, "IDPICKﾃﾞｰﾀ")) + "\n");
  const auto record = ledger::IdRecord::Make("XYZ98765", Sjis("他"), Sjis("メモ"), "2", "1996-05-12 12:34:56");
  EXPECT_EQ(Run(File("other.Dat", record.ToBytes())).out,
            NotInLedger(Entry("  2", "XYZ98765", "他", "1996-05-12", "12:34:56", "メモ")) + "\n");
  // Only the end of the name counts, and here the mode is given as well: the same pick line read
  // as log text lists nothing.
  EXPECT_EQ(Run("--mode all " + File("ids.lst.log", Sjis("ABC12345\t名前\tm\n"))).out, "");
}

// The log line has no handle, so the listed one comes from the ledger record, and the entry is
// without the mark of an unknown ID.
TEST_F(CaptureCli, KnownIdsAreNotMarked) {
  WriteBytes(dir / "vorn.dat", ledger::IdRecord::Make("ABC12345", Sjis("登録名"), "", "0",
                                                      "1995-01-02 03:04:05").ToBytes());
  EXPECT_EQ(Run(File("a.log", Conference("ABC12345", "") + "\n")).out,
            Entry("012", "ABC12345", "登録名", kNoDate, kNoTime, "NIF CB/RT") + "\n");
}

// The data file is named here in another case than on disk. It must be refused before anything is
// listed, not reported as missing where file names are case-sensitive.
TEST_F(CaptureCli, RefusesTheOpenDataFile) {
  WriteBytes(dir / "vorn.dat", "");
  const std::string path = (dir / "VORN.DAT").string();
  const CliRun run = Run(Quoted(path));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "vornbook-cli: " + path + " は現在使用しているデータファイルです。\nこのファイルの読み込みは出来ません。\n");
}

TEST_F(CaptureCli, AMissingFileIsSkippedWithTheSystemsMessageAndFailsTheRun) {
  const std::string missing = (dir / "none.log").string();
  const std::string log = File("a.log", Conference("ABC12345", "名前") + "\n");
  // The missing file comes first, to show that the inputs after it are still read and listed
  // although the run ends with status 1.
  const CliRun run = Run(Quoted(missing) + " " + log);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, Listed("ABC12345", "名前") + "\n");
  EXPECT_EQ(run.err, "vornbook-cli: " + missing + ": No such file or directory\n"
                     "vornbook-cli: 1 input read, 1 skipped\n");
}

TEST_F(CaptureCli, FoldersAndArchivesMakeOneListAndEachProblemIsTold) {
  std::filesystem::create_directories(dir / "logs/sub");
  WriteBytes(dir / "logs/b.log", Conference("ABC12345", "名前") + "\n");
  WriteBytes(dir / "logs/sub/a.log", Conference("ABC12345", "") + "\n" + Conference("XYZ00001", "二") + "\n");
  WriteBytes(dir / "logs/broken.zip", "PK\x03\x04 cut short");
  vorn::testing::WriteArchive(dir / "more.zip", vorn::testing::Packing::Zip,
                              {{"c.log", Conference("NEW00001", "三") + "\n"}});
  const CliRun run = Run(Quoted(dir / "logs") + " " + Quoted(dir / "more.zip"));
  EXPECT_EQ(run.status, 1);
  // Merged across the inputs: the sighting in a.log completes the line of b.log.
  EXPECT_EQ(run.out, Listed("ABC12345", "名前") + "\n" + Listed("XYZ00001", "二") + "\n" +
                         Listed("NEW00001", "三") + "\n");
  EXPECT_EQ(run.err, "vornbook-cli: " + (dir / "logs/broken.zip").string() +
                         ": damaged archive: not in a form that can be read\n"
                         "vornbook-cli: 3 inputs read, 1 skipped\n");
  // A folder with nothing in it is no problem: status 0, and not even the closing count is
  // printed.
  std::filesystem::create_directories(dir / "empty");
  const CliRun empty = Run(Quoted(dir / "empty"));
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out + empty.err, "");
}

// Wrong arguments give 2, set apart from the 1 of a failed read or write. The cases are no input
// at all, an unknown value, an unknown option, and an option whose value is missing.
TEST_F(CaptureCli, UsageErrors) {
  const std::string log = File("a.log", "");
  for (const std::string& args : std::vector<std::string>{"", "--mode bogus " + log,
                                 "--encoding latin1 " + log, "--mode", "--frobnicate " + log,
                                 "--input-encoding latin1 " + log, "--input-encoding"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Run(args).status, 2);
  }
}

// capture only reads: the automatic registration and the notes of the settings are the
// running program's, so the ledger, the detail folder and the settings file stay as they were,
// a full ledger included; the filter of the settings still applies.
TEST_F(CaptureCli, OnlineLeavesTheLedgerAsItIsAndFiltersAsTheSettingsSay) {
  const std::string settings = "[System]\r\nAutoSave=1\r\nAutoSaveData=1\r\n";
  const auto known = ledger::IdRecord::Make("KNOWN001", Sjis("既知"), Sjis("メモ"), "0",
                                            "1995-01-02 03:04:05");
  const std::string live = File("live.log", Conference("NEW00001", "新人") + "\r\n" +
                                                Conference("KNOWN001", "y") + "\r\n");
  for (const int records : {1, ledger::kMaxRecords}) {
    SCOPED_TRACE(records);
    std::string data;
    // A ledger file is its records back to back, so repeating one record is enough to fill it to
    // the limit.
    for (int i = 0; i < records; ++i) data += known.ToBytes();
    WriteBytes(dir / "vorn.dat", data);
    WriteBytes(dir / "VORN_E.INI", settings);
    const CliRun run = Run("--mode online " + live);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Only the start is compared, because the line for KNOWN001 follows it.
    EXPECT_TRUE(run.out.starts_with(
        Marked("■ ", Entry("012", "NEW00001", "新人", kNoDate, kNoTime, "NIF CB/RT"), 37) + "\n"))
        << run.out;
    EXPECT_EQ(ReadBytes(dir / "vorn.dat"), data);
    EXPECT_EQ(ReadBytes(dir / "VORN_E.INI"), settings);
    EXPECT_FALSE(std::filesystem::exists(dir / "vorn" / "KNOWN001.TXT"));
  }

  WriteBytes(dir / "vorn.dat", known.ToBytes());
  // With `ReOnly=1` the unknown NEW00001 is dropped. The line of the known ID keeps the handle "y"
  // from the log, while its date and memo come from the ledger record.
  WriteBytes(dir / "VORN_E.INI", "[System]\r\nReOnly=1\r\n");
  EXPECT_EQ(Run("--mode online " + live).out,
            Entry("012", "KNOWN001", "y", "", "", "").substr(0, 37) + std::string(known.Date()) +
                " " + std::string(known.Memo()) + "\n");
}

}  // namespace
}  // namespace vorn::capture::testing
