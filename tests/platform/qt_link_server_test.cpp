// The endpoint's socket as another program meets it: owner-only, answering in order, and
// unharmed by an oversize or malformed frame.
#include "platform/qt_link_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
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
  auto done = std::async(std::launch::async, work);
  while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    QCoreApplication::processEvents();
  }
  return done.get();
}

class LinkServerTest : public ::testing::Test {
 protected:
  LinkServerTest()
      : server([this](const link::Request& r, std::uint64_t) -> link::Reply {
          requests.push_back(r.data);
          return {true, "value of " + r.item};
        }) {
    std::string error;
    EXPECT_TRUE(server.Listen(path, error)) << error;
  }

  link::Client Connected() {
    link::Client client;
    std::string error;
    EXPECT_TRUE(client.Connect(path, error)) << error;
    return client;
  }

  testing::TempDir dir;
  std::filesystem::path path = dir / "link";
  std::vector<std::string> requests;
  LinkServer server;
};

TEST_F(LinkServerTest, TheSocketIsTheOwnersOnly) {
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(st.st_uid, getuid());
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
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  link::FrameReader reader;
  char buffer[4096];
  std::string body;
  while (got.size() < replies) {
    if (reader.Next(body) == link::FrameReader::Status::Frame) {
      got.push_back(*link::DecodeReply(body));
      continue;
    }
    const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    reader.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  }
  close(fd);
  return got;
}

TEST_F(LinkServerTest, OversizeAndMalformedFramesGetAnErrorReply) {
  const std::string malformed = std::string("\0\0\0\x02Zz", 6);
  const std::string good = link::EncodeRequest({link::Operation::Request, "frmMAIN", "txtID", {}});
  const auto after_malformed =
      WhileServing([&] { return RawExchange(path, malformed + good, 2); });
  ASSERT_EQ(after_malformed.size(), 2u);
  EXPECT_FALSE(after_malformed[0].ok);
  EXPECT_EQ(after_malformed[0].data, "malformed frame");
  EXPECT_TRUE(after_malformed[1].ok);  // the connection goes on
  EXPECT_EQ(requests.size(), 1u);

  const std::string oversize = std::string("\0\x01\0\x01", 4) + std::string(1000, 'x');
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

TEST_F(LinkServerTest, AClientFindsNothingWhenNoServerListens) {
  server.Close();
  link::Client client;
  std::string error;
  EXPECT_FALSE(client.Connect(path, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vorn::platform
