#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vorn {
namespace {

using testing::RunCli;
using testing::TempDir;

TEST(FeedCommand, WithoutARunningProgramOneLineAndExitOne) {
  TempDir dir;
  testing::WriteBytes(dir / "session.log", "line\n");
  const std::string expected = "vornbook-cli: no Vornbook is running for " + dir.path().string() + "\n";
  const auto fed = RunCli({"--dir", dir.path().string(), "feed", (dir / "session.log").string()});
  EXPECT_EQ(fed.exit_code, 1);
  EXPECT_EQ(fed.err, expected);
  const auto got = RunCli({"--dir", dir.path().string(), "link", "get", "frmMAIN", "txtID"});
  EXPECT_EQ(got.exit_code, 1);
  EXPECT_EQ(got.err, expected);
  EXPECT_EQ(got.out, "");
}

TEST(FeedCommand, AMissingFileIsRefusedBeforeConnecting) {
  TempDir dir;
  const auto fed = RunCli({"--dir", dir.path().string(), "feed", (dir / "none.log").string()});
  EXPECT_EQ(fed.exit_code, 1);
  EXPECT_EQ(fed.err, "vornbook-cli: " + (dir / "none.log").string() + ": No such file or directory\n");
}

TEST(FeedCommand, UsageErrors) {
  TempDir dir;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"feed", "--tail"}, {"feed", "a.log", "b.log"}, {"link"},
        {"link", "get", "frmMAIN"}, {"link", "put", "frmMAIN", "txtID"}}) {
    std::vector<std::string> line = {"--dir", dir.path().string()};
    line.insert(line.end(), args.begin(), args.end());
    const auto result = RunCli(line);
    EXPECT_EQ(result.exit_code, 2) << args.back();
    EXPECT_NE(result.err.find("usage: vornbook-cli"), std::string::npos);
  }
}

}  // namespace
}  // namespace vorn
