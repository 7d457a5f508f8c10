/*
 * Runs the count command as a separate process on a temporary folder and compares its exit status,
 * standard output and standard error. The tests prepare the ledger or settings file first, then
 * check the report, the configured file name and the refusals.
 */
#include <gtest/gtest.h>

#include "ledger/id_record.h"
#include "support/test_support.h"

namespace vorn {
namespace {

using testing::RunCli;
using testing::TempDir;
using testing::WriteBytes;

TEST(CountCommand, PrintsTheCountReportWhateverTheCaseOfTheFileName) {
  TempDir dir;
  std::string bytes;
  for (const char* id : {"AAA", "BBB", "CCC"}) {
    bytes += ledger::IdRecord::Make(id, "h", "", "0", "1996-05-03 09:05:00").ToBytes();
  }
  // The file is in upper case on disk, but the report uses the configured spelling, vorn.dat.
  WriteBytes(dir / "VORN.DAT", bytes);
  const auto result = RunCli({"--dir", dir.path().string(), "count"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "vorn.dat の登録件数は 3 件です。\n");
  EXPECT_EQ(result.err, "");
}

TEST(CountCommand, TheDataFileNameComesFromTheSettings) {
  TempDir dir;
  // The named ledger does not exist yet. Counting reports 0 records and creates it.
  WriteBytes(dir / "VORN_E.INI", "[System]\r\nDataFileName=club.dat\r\n");
  const auto result = RunCli({"--dir", dir.path().string(), "count"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "club.dat の登録件数は 0 件です。\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "club.dat"));
}

TEST(CountCommand, RefusalsAndUsageErrors) {
  TempDir dir;
  std::string full;
  const std::string record = ledger::IdRecord::Make("AAA", "h", "", "0", "1996-05-03 09:05:00").ToBytes();
  // A ledger of 32768 records is refused as a whole, with no partial count on standard output.
  for (int i = 0; i < 32768; ++i) full += record;
  WriteBytes(dir / "vorn.dat", full);
  auto result = RunCli({"--dir", dir.path().string(), "count"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "vornbook-cli: vorn.dat のデータ数が上限を越えている為、読み込み不可能です。\n");

  // A missing folder is a failure of the run, status 1. The command lines below are wrong in
  // themselves and give 2.
  EXPECT_EQ(RunCli({"--dir", (dir / "missing").string(), "count"}).exit_code, 1);
  EXPECT_EQ(RunCli({"count", "extra"}).exit_code, 2);
  EXPECT_EQ(RunCli({"frobnicate"}).exit_code, 2);
  EXPECT_EQ(RunCli({"--dir"}).exit_code, 2);
  EXPECT_EQ(RunCli({}).exit_code, 2);
}

}  // namespace
}  // namespace vorn
