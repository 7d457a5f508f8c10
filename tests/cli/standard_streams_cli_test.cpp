// Standard output that cannot take what a command writes (a full device, a closed
// descriptor) fails the run with the reason; standard input stands in for a FILE given as -.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "../ledger/ledger_test_support.h"
#include "support/test_support.h"

namespace vorn {
namespace {

using ledger::Rec;
using testing::ReadBytes;
using testing::RunCli;
using testing::RunStreams;
using testing::TempDir;
using testing::WriteBytes;

// Runs commands on a one-record ledger with the child's standard streams replaced; streams a test
// does not name keep the helper's defaults.
class StandardStreams : public ::testing::Test {
 protected:
  void SetUp() override { WriteBytes(dir_ / "vorn.dat", ledger::Bytes({Rec("ABC12345", "name")})); }
  testing::RunResult Run(std::vector<std::string> args, const RunStreams& streams) {
    args.insert(args.begin(), {"--dir", dir_.path().string()});
    return RunCli(args, streams);
  }
  TempDir dir_;
};

TEST_F(StandardStreams, AFullDeviceFailsEveryCommandThatWritesThere) {
  const auto full = testing::FullDevice(dir_);
  // The helper returns an empty path where it cannot provide such a device, and the test is then
  // skipped, not failed.
  if (full.empty()) GTEST_SKIP() << "a full device needs root";
  const std::string reason = "vornbook-cli: write error: " + std::string(std::strerror(ENOSPC)) + "\n";
  // Help and version texts are included because they too are output that can be lost. Each run
  // must give exactly one message, with the system's reason.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"count"}, {"--help"}, {"help", "export"}, {"-V"}, {"export"},
        {"export", "--format", "csv"}}) {
    const auto result = Run(args, {.output = full});
    EXPECT_EQ(result.exit_code, 1) << args.front();
    EXPECT_EQ(result.err, reason) << args.front();
  }
  // A usage error keeps its own status.
  EXPECT_EQ(Run({"count", "x"}, {.output = full}).exit_code, 2);
}

// A newly opened file gets the lowest free descriptor, so with 1 closed the ledger or an output
// file could become standard output and take the text meant for it. The command must report EBADF
// instead.
TEST_F(StandardStreams, AClosedStandardOutputFailsTheRunAndNoFileTakesItsPlace) {
  const std::string ledger_before = ReadBytes(dir_ / "vorn.dat");
  const std::string reason = "vornbook-cli: write error: " + std::string(std::strerror(EBADF)) + "\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"count"}, {"--help"}, {"export"}}) {
    const auto result = Run(args, {.output_closed = true});
    EXPECT_EQ(result.exit_code, 1) << args.front();
    EXPECT_EQ(result.err, reason) << args.front();
  }
  // Nothing written to standard output, nothing to report; the output file is whole.
  const auto out = dir_ / "list.txt";
  // With `--output` nothing goes to standard output, so its being closed is no error.
  const auto result = Run({"export", "--output", out.string()}, {.output_closed = true});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // The file must equal what an export to a working standard output prints, so stray text or a
  // missing part would show.
  EXPECT_EQ(ReadBytes(out), Run({"export"}, {}).out);
  // Covers all the runs above: none may have written its output into the ledger.
  EXPECT_EQ(ReadBytes(dir_ / "vorn.dat"), ledger_before);
}

TEST_F(StandardStreams, CaptureReadsStandardInputForADash) {
  const auto list = dir_ / "picked.lst";
  WriteBytes(list, testing::Sjis("ABC12345\t名前\tm\nNEW00001\tnew\tm\n"));
  const auto named = Run({"capture", "--mode", "idpick", list.string()}, {});
  ASSERT_EQ(named.exit_code, 0) << named.err;
  // Makes sure the list was really read; otherwise two empty outputs would pass the comparison
  // below.
  ASSERT_NE(named.out.find("NEW00001"), std::string::npos);
  // The same file arrives through standard input, so only the way it is opened differs and the
  // output must match exactly.
  const auto piped = Run({"capture", "--mode", "idpick", "-"}, {.input = list});
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(piped.out, named.out);
}

}  // namespace
}  // namespace vorn
