// The client hands lines only to the user's own program: a socket of another user, or one a
// program of another user listens on, is refused before anything is sent.
#include "platform/link_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vorn::platform::link {
namespace {

// A listening socket at `path`, or -1.
int Listening(const std::filesystem::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(LinkClient, TheUsersOwnSocketIsConnected) {
  testing::TempDir dir;
  const int server = Listening(dir / "link");
  ASSERT_GE(server, 0);
  Client client;
  std::string error;
  EXPECT_TRUE(client.Connect(dir / "link", error)) << error;
  EXPECT_EQ(client.failure(), Client::Failure::None);
  EXPECT_FALSE(Client().Connect(dir / "none", error));
  close(server);
}

TEST(LinkClient, AnotherUsersSocketOrProgramIsRefused) {
  if (getuid() != 0) GTEST_SKIP() << "another user's socket needs root to make";
  testing::TempDir dir;
  const std::filesystem::path path = dir / "link";
  const int server = Listening(path);
  ASSERT_GE(server, 0);
  ASSERT_EQ(chown(path.c_str(), 12345, 12345), 0);
  Client by_file;
  std::string error;
  EXPECT_FALSE(by_file.Connect(path, error));
  EXPECT_EQ(by_file.failure(), Client::Failure::NotTheUsers);
  EXPECT_EQ(error, path.string() + ": the link's socket belongs to another user; not connected");
  close(server);
  unlink(path.c_str());

  // A program of another user listens on a socket that was handed to the user.
  chmod(dir.path().c_str(), 0777);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    if (setgid(12345) != 0 || setuid(12345) != 0) _exit(1);
    const int fd = Listening(path);
    (void)!write(ready[1], "x", 1);
    if (fd >= 0) pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(chown(path.c_str(), getuid(), getgid()), 0);
  Client by_peer;
  EXPECT_FALSE(by_peer.Connect(path, error));
  EXPECT_EQ(by_peer.failure(), Client::Failure::NotTheUsers);
  EXPECT_EQ(error, path.string() + ": the program listening there runs as another user; not connected");
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
}  // namespace vorn::platform::link
