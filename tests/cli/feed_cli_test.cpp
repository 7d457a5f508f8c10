/*
 * Runs the feed, link and session commands in situations where they must stop, and checks the exit
 * status and the text on standard error. Status 1 stands for a run that could not be done, status
 * 2 for a wrong command line. The socket test plays the running program itself: it binds a
 * listener at the path SocketPath gives, under a runtime folder that RuntimeDirEnv sets for the
 * test's length.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/link_protocol.h"
#include "support/test_support.h"

namespace vorn {
namespace {

using testing::RunCli;
using testing::TempDir;

// The log exists, so the failure can come from the absent program alone; feed and link get must
// give the same message.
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

// XDG_RUNTIME_DIR set for the life of the object.
class RuntimeDirEnv {
 public:
  explicit RuntimeDirEnv(const std::filesystem::path& dir) {
    // Copied into a string at once, because setenv may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) saved_ = old;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  ~RuntimeDirEnv() {
    if (saved_) {
      setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }

 private:
  // Empty when the variable was not set before, so that the destructor removes it instead of
  // leaving an empty value.
  std::optional<std::string> saved_;
};

TEST(FeedCommand, ASocketOfAnotherUserIsNeverFed) {
  if (getuid() != 0) GTEST_SKIP() << "another user's socket needs root to make";
  TempDir dir;
  TempDir runtime;
  chmod(runtime.path().c_str(), 0700);
  RuntimeDirEnv env(runtime.path());
  std::string error;
  const auto path = platform::link::SocketPath(dir.path(), error);
  ASSERT_TRUE(path) << error;
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path->c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  // The owner can change only once bind has made the socket file. The socket is already listening,
  // so a refusal comes from the owner check and not from a failed connection.
  ASSERT_EQ(chown(path->c_str(), 12345, 12345), 0);
  testing::WriteBytes(dir / "session.log", "password: hunter2\n");
  const auto fed = RunCli({"--dir", dir.path().string(), "feed", (dir / "session.log").string()});
  close(fd);
  EXPECT_EQ(fed.exit_code, 1);
  EXPECT_EQ(fed.err, "vornbook-cli: " + path->string() + ": the link's socket belongs to another user; not connected\n");
}

// No program runs here either, so getting the file's error shows that the file is looked at first.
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
        {"link", "get", "frmMAIN"}, {"link", "put", "frmMAIN", "txtID"}, {"session"},
        {"session", "--"}, {"session", "--remote-encoding", "sjis", "--", "sh"},
        {"session", "--log"}, {"session", "--wait", "--", "sh"}}) {
    std::vector<std::string> line = {"--dir", dir.path().string()};
    line.insert(line.end(), args.begin(), args.end());
    const auto result = RunCli(line);
    EXPECT_EQ(result.exit_code, 2) << args.back();
    EXPECT_NE(result.err.find("usage: vornbook-cli"), std::string::npos);
  }
}

}  // namespace
}  // namespace vorn
