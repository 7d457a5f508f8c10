// The endpoint's socket as another program meets it: owner-only, answering in order, and
// unharmed by an oversize or malformed frame.
#include "platform/qt_link_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <future>
#include <gtest/gtest.h>

#include "platform/link_client.h"
#include "support/test_support.h"

namespace vorn::platform {
namespace {

namespace link = platform::link;

// Runs `work` on another thread while this one serves events, and returns its result.
template <typename Work>
auto WhileServing(Work work) {
  // The server answers from this thread's event loop, so a blocking client here would wait for a
  // reply that could never be sent. The async policy is given explicitly: a deferred task would
  // never report ready and the loop would not end.
  auto done = std::async(std::launch::async, work);
  while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    QCoreApplication::processEvents();
  }
  return done.get();
}

class LinkServerTest : public ::testing::Test {
 protected:
  // The handler records the data and answers with the item's name, so tests can tell both what
  // reached it and which request a reply belongs to.
  LinkServerTest()
      : server([this](const link::Request& r, std::uint64_t) -> link::Reply {
          requests.push_back(r.data);
          return {true, "value of " + r.item};
        }) {
    std::string error;
    EXPECT_TRUE(server.Listen(path, error)) << error;
  }

  // Uses a non-fatal check because the fatal ones return without a value, which a function
  // returning a Client cannot do.
  link::Client Connected() {
    link::Client client;
    std::string error;
    EXPECT_TRUE(client.Connect(path, error)) << error;
    return client;
  }

  testing::TempDir dir;
  std::filesystem::path path = dir / "link";
  std::vector<std::string> requests;
  // Declared last: its handler uses requests and its path lies in dir, so both are built before it
  // and outlive it.
  LinkServer server;
};

TEST_F(LinkServerTest, TheSocketIsTheOwnersOnly) {
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  // The mask 077 covers the group and all others, none of whom may have any access.
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(st.st_uid, getuid());
  // Closing also removes the name from the folder.
  server.Close();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LinkServerTest, RequestsAreAnsweredInOrder) {
  const auto replies = WhileServing([this] {
    link::Client client = Connected();
    std::vector<std::string> got;
    std::string error;
    for (const char* item : {"txtID", "txtHAN"}) {
      const auto reply = client.Send({link::Operation::Request, "frmMAIN", item, {}}, error);
      got.push_back(reply ? reply->data : error);
    }
    return got;
  });
  EXPECT_EQ(replies, (std::vector<std::string>{"value of txtID", "value of txtHAN"}));
}

TEST_F(LinkServerTest, ASecondClientIsServedWhileTheFirstDelivers) {
  const auto replies = WhileServing([this] {
    link::Client first = Connected();
    link::Client second = Connected();
    std::string error;
    std::vector<bool> ok;
    // Send waits for its reply, so the two clients strictly take turns and the order of arrival is
    // fixed. Both connections stay open throughout, which shows that neither has to end for the
    // other to be served.
    for (int i = 0; i < 3; ++i) {
      ok.push_back(first.Send({link::Operation::Poke, "frmMAIN", "txtDDE", "a" + std::to_string(i)}, error)
                       .has_value());
      ok.push_back(second.Send({link::Operation::Poke, "frmMAIN", "txtDDE", "b" + std::to_string(i)}, error)
                       .has_value());
    }
    return ok;
  });
  EXPECT_EQ(replies, std::vector<bool>(6, true));
  EXPECT_EQ(requests, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2", "b2"}));
}

// Raw bytes to the socket and the reply frames read back until the server closes or has
// answered `replies` times.
std::vector<link::Reply> RawExchange(const std::filesystem::path& path, const std::string& bytes,
                                     size_t replies) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
  std::vector<link::Reply> got;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return got;
  // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
  // would end the test program.
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  link::FrameReader reader;
  char buffer[4096];
  std::string body;
  while (got.size() < replies) {
    // Frames already collected are taken before reading again. One recv can bring several replies,
    // and a further recv would then block although the next reply is at hand.
    if (reader.Next(body) == link::FrameReader::Status::Frame) {
      got.push_back(*link::DecodeReply(body));
      continue;
    }
    const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
    // Zero is an orderly close and a negative value an error; both end the exchange with the
    // replies so far.
    if (n <= 0) break;
    reader.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  }
  close(fd);
  return got;
}

TEST_F(LinkServerTest, OversizeAndMalformedFramesGetAnErrorReply) {
  // The length is right, 2 bytes, but "Z" is no operation. Since the frame's end is known, the
  // good request behind it can still be read.
  const std::string malformed = std::string("\0\0\0\x02Zz", 6);
  const std::string good = link::EncodeRequest({link::Operation::Request, "frmMAIN", "txtID", {}});
  const auto after_malformed =
      WhileServing([&] { return RawExchange(path, malformed + good, 2); });
  ASSERT_EQ(after_malformed.size(), 2u);
  EXPECT_FALSE(after_malformed[0].ok);
  EXPECT_EQ(after_malformed[0].data, "malformed frame");
  EXPECT_TRUE(after_malformed[1].ok);  // the connection goes on
  // The handler saw the good request only.
  EXPECT_EQ(requests.size(), 1u);

  // The header announces 65537 bytes and just 1000 follow, so the reply shows that the server does
  // not wait for the rest.
  const std::string oversize = std::string("\0\x01\0\x01", 4) + std::string(1000, 'x');
  // Five replies are asked for so that the exchange runs on until the server closes.
  const auto refused = WhileServing([&] { return RawExchange(path, oversize, 5); });
  ASSERT_EQ(refused.size(), 1u);  // and then the connection is closed
  EXPECT_FALSE(refused[0].ok);
  EXPECT_EQ(refused[0].data, "frame too large");
  EXPECT_EQ(requests.size(), 1u);

  // The server still serves others.
  const auto later = WhileServing([&] { return RawExchange(path, good, 1); });
  ASSERT_EQ(later.size(), 1u);
  EXPECT_TRUE(later[0].ok);
}

// `fd` connected, or closed and -1.
int RawConnect(const std::filesystem::path& path, int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) return fd;
  close(fd);
  return -1;
}

// The reply frame a held connection received within `ms`, if any.
std::optional<link::Reply> ReplyWithin(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, ms) != 1) return std::nullopt;
  char buffer[256];
  const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
  // The first 4 bytes are the length. The replies looked for here are short, so one read into the
  // buffer is taken as the whole frame.
  if (n <= 4) return std::nullopt;
  return link::DecodeReply(std::string_view(buffer + 4, static_cast<size_t>(n) - 4));
}

// Lowers this process's descriptor limit for the life of the object.
class DescriptorLimit {
 public:
  // Lowers the soft limit and leaves the hard one, so the destructor may raise it again without
  // special rights.
  explicit DescriptorLimit(rlim_t soft) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = soft;
    setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

TEST_F(LinkServerTest, ElevenHundredHeldConnectionsLeaveTheEndpointServing) {
  // Set before the fork, so the child starts with the same limit and has to raise its own.
  DescriptorLimit limit(1024);
  constexpr int kHeld = 1100;
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  // A separate process holds the connections, so its descriptors do not count against the server's
  // limit.
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // The holder has room for its connections; the server keeps the limit of 1024.
    rlimit room{4096, 4096};
    setrlimit(RLIMIT_NOFILE, &room);
    std::vector<int> held;
    QElapsedTimer waited;
    waited.start();
    while (held.size() < kHeld && waited.elapsed() < 20000) {
      const int fd = RawConnect(path);
      if (fd >= 0) {
        held.push_back(fd);
      } else {
        usleep(1000);  // the backlog is full until the server accepts
      }
    }
    int refused = 0;
    for (size_t i = 0; i < held.size(); ++i) {
      // The first kMaxConnections were accepted and have no message to wait for, so they are only
      // looked at; later ones get up to five seconds for their refusal to arrive.
      const auto reply = ReplyWithin(held[i], i < LinkServer::kMaxConnections ? 0 : 5000);
      if (reply && !reply->ok && reply->data == "too many connections") ++refused;
    }
    // The child's results go to the parent through the pipe, where they can be checked by the
    // test.
    const int counts[2] = {static_cast<int>(held.size()), refused};
    (void)!write(report[1], counts, sizeof(counts));
    pause();  // holds every connection until the test ends it
    _exit(0);
  }
  // With the parent's write end closed, a child that dies early shows as end of file, and the read
  // below fails instead of hanging.
  close(report[1]);
  int counts[2] = {0, 0};
  pollfd done{report[0], POLLIN, 0};
  QElapsedTimer waited;
  waited.start();
  while (poll(&done, 1, 0) == 0 && waited.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_EQ(read(report[0], counts, sizeof(counts)), static_cast<ssize_t>(sizeof(counts)));
  close(report[0]);
  EXPECT_EQ(counts[0], kHeld);
  // Every connection beyond the limit must have been told so, not just dropped.
  EXPECT_EQ(counts[1], kHeld - static_cast<int>(LinkServer::kMaxConnections));
  EXPECT_EQ(server.ConnectionCount(), LinkServer::kMaxConnections);
  EXPECT_TRUE(std::filesystem::exists(path));

  // Once the holder lets go, the next client is served.
  kill(holder, SIGKILL);
  // Collects the killed child; its connections are closed by then, and the server learns of it as
  // events run.
  waitpid(holder, nullptr, 0);
  while (server.ConnectionCount() > 0 && waited.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const auto later = WhileServing([&] {
    return RawExchange(path, link::EncodeRequest({link::Operation::Request, "frmMAIN", "txtID", {}}), 1);
  });
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].data, "value of txtID");
}

TEST_F(LinkServerTest, WithNoDescriptorLeftAConnectionIsRefusedAndListeningGoesOn) {
  DescriptorLimit limit(256);
  // Made while descriptors are still to be had. Connecting it later needs no new one, but
  // accepting it on the server's side does.
  const int unconnected = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
  std::vector<int> filler;
  while (true) {
    const int fd = open(dir.path().c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) break;
    filler.push_back(fd);
  }
  // Confirms that the loop ended at this process's limit and not for another reason; errno has to
  // be read before another call changes it.
  ASSERT_EQ(errno, EMFILE);
  const int client = RawConnect(path, unconnected);
  ASSERT_GE(client, 0);
  std::optional<link::Reply> reply;
  QElapsedTimer waited;
  waited.start();
  // Client and server share this thread, so the reply is polled for without waiting, in turn with
  // the event loop.
  while (!reply && waited.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    reply = ReplyWithin(client, 0);
  }
  close(client);
  // Released before the checks, so a failed one does not leave the process without descriptors,
  // and because the exchange below needs some.
  for (const int fd : filler) close(fd);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->data, "too many connections");
  EXPECT_TRUE(server.IsListening());
  EXPECT_TRUE(std::filesystem::exists(path));
  const auto later = WhileServing([&] {
    return RawExchange(path, link::EncodeRequest({link::Operation::Request, "frmMAIN", "txtID", {}}), 1);
  });
  ASSERT_EQ(later.size(), 1u);
  EXPECT_TRUE(later[0].ok);
}

// The socket's name is replaced only when a socket left by an earlier run holds it.
TEST(LinkServerListen, AFileOrALinkUnderTheSocketsNameIsLeftAsItIs) {
  testing::TempDir dir;
  testing::WriteBytes(dir / "target", "keep");
  testing::WriteBytes(dir / "file", "keep");
  std::filesystem::create_symlink("target", dir / "link");
  // The link leads to an ordinary file, so reading through it also shows that the target was not
  // touched.
  for (const char* name : {"file", "link"}) {
    LinkServer server([](const link::Request&, std::uint64_t) -> link::Reply { return {true, ""}; });
    std::string error;
    EXPECT_FALSE(server.Listen(dir / name, error)) << name;
    EXPECT_EQ(error, (dir / name).string() + ": not a socket; left as it is");
    EXPECT_EQ(testing::ReadBytes(dir / name), "keep") << name;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  // The target, the file and the link: nothing was removed and no extra entry was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

TEST(LinkServerLimits, AClientThatLeavesItsRepliesUnreadIsDisconnected) {
  testing::TempDir dir;
  // Large replies to small requests: one request frame is 19 bytes, so 8000 of them are 152000
  // bytes, while answering them all would take 480 million.
  const std::string big(60000, 'v');
  int answered = 0;
  LinkServer server([&](const link::Request&, std::uint64_t) -> link::Reply {
    ++answered;
    return {true, big};
  });
  std::string error;
  ASSERT_TRUE(server.Listen(dir / "link", error)) << error;
  const std::string request = link::EncodeRequest({link::Operation::Request, "frmMAIN", "txtID", {}});
  std::string requests;
  for (int i = 0; i < 8000; ++i) requests += request;
  // Non-blocking, because this thread also runs the server: a send that waited for room would stop
  // the server from making any.
  const int fd = RawConnect(dir / "link");
  ASSERT_GE(fd, 0);
  size_t written = 0;
  QElapsedTimer waited;
  waited.start();
  // Sends every request without reading a reply, until the server ends the connection.
  while (waited.elapsed() < 10000) {
    const ssize_t n = send(fd, requests.data() + written, requests.size() - written, MSG_NOSIGNAL);
    if (n > 0) written += static_cast<size_t>(n);
    // EAGAIN means the buffers are full for now, so the server gets another turn. Any other error
    // means the connection has been ended.
    if (n < 0 && errno != EAGAIN) break;
    if (written == requests.size()) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  while (server.ConnectionCount() > 0 && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  close(fd);
  EXPECT_EQ(server.ConnectionCount(), 0u);
  // What the kernel's buffers held was answered, and no more than a bound's worth waited.
  EXPECT_LT(answered, 200);
  EXPECT_TRUE(server.IsListening());
}

TEST_F(LinkServerTest, AnotherUsersProgramIsRefused) {
  if (getuid() != 0) GTEST_SKIP() << "another user's program needs root to run";
  // As if the socket's mode had been widened: only the peer's credentials keep it out.
  chmod(dir.path().c_str(), 0777);
  chmod(path.c_str(), 0666);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // The group is changed first, since a process that has given up root may no longer change it.
    if (setgid(12345) != 0 || setuid(12345) != 0) _exit(1);
    // The blocking exchange is fine in the child, because the parent runs the server's events
    // meanwhile.
    const auto replies =
        RawExchange(path, link::EncodeRequest({link::Operation::Request, "frmMAIN", "txtID", {}}), 1);
    const char verdict = replies.size() == 1 && replies[0].data == "not the user's own program" ? 'y' : 'n';
    (void)!write(report[1], &verdict, 1);
    // Leaves without running the destructors and exit handlers of the state copied from the
    // parent, which could remove the parent's files.
    _exit(0);
  }
  close(report[1]);
  char verdict = 0;
  pollfd done{report[0], POLLIN, 0};
  QElapsedTimer waited;
  waited.start();
  while (poll(&done, 1, 0) == 0 && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // A child that could not change its user exits without writing, and the read then returns 0 and
  // fails the test.
  ASSERT_EQ(read(report[0], &verdict, 1), 1);
  close(report[0]);
  waitpid(other, nullptr, 0);
  EXPECT_EQ(verdict, 'y');
  // The refusal came before the request reached the handler.
  EXPECT_TRUE(requests.empty());
}

TEST_F(LinkServerTest, AClientFindsNothingWhenNoServerListens) {
  server.Close();
  link::Client client;
  std::string error;
  // Closing took the socket's name away, so connecting must fail and give a reason.
  EXPECT_FALSE(client.Connect(path, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vorn::platform
