/*
 * Serves a Unix-domain stream socket from the Qt event loop: notifiers wake Accept for new peers,
 * Serve for incoming bytes and Flush for room to write. Bytes pass through the connection's frame
 * reader to Answer, which calls the handler and queues replies in a buffer that Flush empties. A
 * registered connection ends through Drop, which takes it out of the map, sets its descriptor to
 * -1 and reports its number. Queue, Flush and the handler can all lead there, so code holding a
 * connection checks the descriptor after calling them.
 */
#include "platform/qt_link_server.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>

namespace vorn::platform {
namespace {

constexpr size_t kReadChunk = size_t{64} << 10;
constexpr int kBacklog = 64;
// Accepts per wake-up, so that a flood of connections leaves the window its turn.
constexpr int kAcceptsPerWake = 64;
// After an accept failed for want of resources, listening waits this long before it tries again.
constexpr int kAcceptPauseMs = 200;

// O_PATH holds a place in the descriptor table without opening the directory for reading. On
// failure this is -1, which callers take as having no spare.
int SpareDescriptor() { return open("/", O_PATH | O_CLOEXEC); }

void SendRefusal(int fd, std::string_view reason = link::kTooManyConnections) {
  const std::string frame = link::EncodeReply({false, std::string(reason)});
  (void)send(fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// The socket is the user's alone; should its mode have been widened, another user's program
// still gets no answer.
bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof(peer);
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

// Deleted later, not at once, because the notifier may be the one whose signal is running. Its
// deletion also releases the shared pointer its slot holds on the connection.
void Retire(QSocketNotifier*& notifier) {
  if (!notifier) return;
  notifier->setEnabled(false);
  notifier->deleteLater();
  notifier = nullptr;
}

}  // namespace

struct LinkServer::Connection {
  std::uint64_t number = 0;
  // -1 once dropped; the object can outlive that while a caller or a notifier's slot holds it.
  int fd = -1;
  QSocketNotifier* readable = nullptr;
  QSocketNotifier* writable = nullptr;
  link::FrameReader reader;
  std::string unsent;
  size_t sent = 0;  // of `unsent`
  bool serving = false;
  bool ended_by_peer = false;
};

// `handler` must be callable, as it is called without a test; `ended` may be empty.
LinkServer::LinkServer(Handler handler, Ended ended, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), ended_(std::move(ended)) {}

LinkServer::~LinkServer() { Close(); }

bool LinkServer::Listen(const std::filesystem::path& socket_path, std::string& error) {
  Close();
  const std::string final_name = socket_path.string();
  // Bound under a name of its own and made owner-only before it appears under the real one.
  const std::string bound_name = final_name + ".new" + std::to_string(getpid());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating NUL must fit too: with the 108 bytes Linux gives sun_path and process 1234,
  // ".new1234" takes 8, leaving at most 99 for the real name.
  if (bound_name.size() >= sizeof(address.sun_path)) {
    error = final_name + ": path too long for a socket";
    return false;
  }
  std::memcpy(address.sun_path, bound_name.c_str(), bound_name.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // Only one program runs per program folder, so a socket under the real name is a leftover
  // and the rename replaces it; anything else there is not ours to replace.
  if (struct stat there {}; lstat(final_name.c_str(), &there) == 0 && !S_ISSOCK(there.st_mode)) {
    error = final_name + ": not a socket; left as it is";
    close(fd);
    return false;
  }
  unlink(bound_name.c_str());
  // The rename comes last, so whoever finds the real name meets a socket that is already
  // owner-only and listening.
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      chmod(bound_name.c_str(), 0600) != 0 || listen(fd, kBacklog) != 0 ||
      rename(bound_name.c_str(), final_name.c_str()) != 0) {
    error = std::strerror(errno);
    unlink(bound_name.c_str());
    close(fd);
    return false;
  }
  listen_fd_ = fd;
  path_ = socket_path;
  spare_fd_ = SpareDescriptor();
  listening_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  connect(listening_.get(), &QSocketNotifier::activated, this, &LinkServer::Accept);
  return true;
}

bool LinkServer::IsListening() const { return listen_fd_ >= 0; }

void LinkServer::Close() {
  while (!connections_.empty()) Drop(connections_.begin()->first);
  // The notifier goes before its descriptor is closed, so it cannot watch a number the system has
  // given out again.
  listening_.reset();
  if (listen_fd_ >= 0) {
    struct stat mine {}, there {};
    // The name may meanwhile belong to another run's socket: that one stays.
    const bool ours = fstat(listen_fd_, &mine) == 0 && lstat(path_.c_str(), &there) == 0 &&
                      S_ISSOCK(there.st_mode) && there.st_uid == getuid();
    close(listen_fd_);
    listen_fd_ = -1;
    if (ours) unlink(path_.c_str());
  }
  if (spare_fd_ >= 0) close(spare_fd_);
  spare_fd_ = -1;
}

void LinkServer::Accept() {
  for (int i = 0; i < kAcceptsPerWake && listen_fd_ >= 0; ++i) {
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      if ((errno == EMFILE || errno == ENFILE) && spare_fd_ >= 0) {
        ShedOne();
        continue;
      }
      // The connection still waiting would wake the notifier again at once, in a busy loop.
      PauseAccepting();
      return;
    }
    if (connections_.size() >= kMaxConnections || !SameUser(fd)) {
      SendRefusal(fd, connections_.size() >= kMaxConnections ? link::kTooManyConnections : link::kNotTheUsers);
      close(fd);
      continue;
    }
    auto connection = std::make_shared<Connection>();
    // Close does not reset the count, so an old number cannot reach a newer connection.
    connection->number = ++accepted_;
    connection->fd = fd;
    connection->readable = new QSocketNotifier(fd, QSocketNotifier::Read);
    connection->writable = new QSocketNotifier(fd, QSocketNotifier::Write);
    // A socket with room is writable nearly all the time, so this is enabled only while Flush has
    // bytes left over.
    connection->writable->setEnabled(false);
    connect(connection->readable, &QSocketNotifier::activated, this, [this, connection] { Serve(connection); });
    connect(connection->writable, &QSocketNotifier::activated, this, [this, connection] { Flush(connection); });
    connections_[connection->number] = connection;
  }
}

// Needs an open spare: closing it frees the descriptor that accept needs to take one peer off the
// queue. If the place is lost meanwhile, the spare stays -1 and the next shortage goes to
// PauseAccepting, which tries to reopen it.
void LinkServer::ShedOne() {
  close(spare_fd_);
  spare_fd_ = -1;
  const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd >= 0) {
    SendRefusal(fd);
    close(fd);
  }
  spare_fd_ = SpareDescriptor();
}

void LinkServer::PauseAccepting() {
  listening_->setEnabled(false);
  QTimer::singleShot(kAcceptPauseMs, this, [this] {
    if (spare_fd_ < 0) spare_fd_ = SpareDescriptor();
    if (listening_) listening_->setEnabled(true);
  });
}

void LinkServer::Serve(const std::shared_ptr<Connection>& connection) {
  if (connection->fd < 0) return;
  char buffer[kReadChunk];
  const ssize_t n = recv(connection->fd, buffer, sizeof(buffer), MSG_DONTWAIT);
  if (n < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Drop(connection->number);
    return;
  }
  // The peer has finished sending but may still read, so waiting replies are delivered before the
  // connection ends.
  if (n == 0) {
    connection->ended_by_peer = true;
    Retire(connection->readable);
  } else {
    connection->reader.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  }
  Answer(connection);
  if (connection->fd >= 0 && connection->ended_by_peer && connection->sent == connection->unsent.size()) {
    Drop(connection->number);
  }
}

void LinkServer::Answer(const std::shared_ptr<Connection>& connection) {
  // The handler may let events run: this connection is not read meanwhile, so its frames are
  // answered one after another.
  connection->serving = true;
  if (connection->readable) connection->readable->setEnabled(false);
  std::string body;
  while (connection->fd >= 0) {
    const link::FrameReader::Status status = connection->reader.Next(body);
    if (status == link::FrameReader::Status::NeedMore) break;
    if (status == link::FrameReader::Status::TooLarge) {
      // The rest of the stream cannot be followed: refused, and the connection ended.
      const std::string reply = link::EncodeReply({false, std::string(link::kTooLarge)});
      (void)send(connection->fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      Drop(connection->number);
      break;
    }
    const std::optional<link::Request> request = link::DecodeRequest(body);
    const link::Reply reply =
        request ? handler_(*request, connection->number) : link::Reply{false, std::string(link::kMalformed)};
    // The connection may have ended while the handler ran; its reply then has nowhere to go.
    if (connection->fd < 0) break;
    Queue(*connection, link::EncodeReply(reply));
  }
  connection->serving = false;
  if (connection->fd >= 0 && connection->readable) connection->readable->setEnabled(true);
  if (connection->fd >= 0) Flush(connection);
}

// True means queued, not necessarily sent. The shared pointer keeps the object alive should Queue
// or Flush drop it.
bool LinkServer::Push(std::uint64_t number, std::string_view body) {
  const auto found = connections_.find(number);
  if (found == connections_.end()) return false;
  const std::shared_ptr<Connection> connection = found->second;
  Queue(*connection, link::EncodeFrame(body));
  if (connection->fd < 0) return false;
  Flush(connection);
  return connection->fd >= 0;
}

// Only appends; the caller flushes. The limit counts waiting bytes, not the buffer's length:
// 1,500,000 bytes with 600,000 sent leave 900,000, under the 1,048,576 allowed.
void LinkServer::Queue(Connection& connection, const std::string& frame) {
  connection.unsent.append(frame);
  // A client that never reads would otherwise hold the program's memory.
  if (connection.unsent.size() - connection.sent > kMaxUnsent) Drop(connection.number);
}

void LinkServer::Flush(const std::shared_ptr<Connection>& connection) {
  while (connection->fd >= 0 && connection->sent < connection->unsent.size()) {
    const ssize_t n = send(connection->fd, connection->unsent.data() + connection->sent,
                           connection->unsent.size() - connection->sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The rest goes out from `sent` onwards when the socket has room again.
      connection->writable->setEnabled(true);
      return;
    }
    if (n <= 0) {
      Drop(connection->number);
      return;
    }
    connection->sent += static_cast<size_t>(n);
  }
  if (connection->fd < 0) return;
  connection->unsent.clear();
  connection->sent = 0;
  connection->writable->setEnabled(false);
  // While Answer runs, a handler's Push can empty the buffer before the reply is queued; dropping
  // then would lose that reply.
  if (connection->ended_by_peer && !connection->serving) Drop(connection->number);
}

// An unknown number does nothing, so a repeated call is harmless. The entry is erased before
// `ended_` runs, so a callback that calls Push or Drop with this number finds nothing, and each
// connection is reported once.
void LinkServer::Drop(std::uint64_t number) {
  const auto found = connections_.find(number);
  if (found == connections_.end()) return;
  const std::shared_ptr<Connection> connection = found->second;
  connections_.erase(found);
  Retire(connection->readable);
  Retire(connection->writable);
  close(connection->fd);
  connection->fd = -1;
  if (ended_) ended_(number);
}

}  // namespace vorn::platform
