/*
 * Connects to a listening program over a Unix socket, sends it requests and waits for the reply to
 * each. Connect must succeed before Send, and it accepts only a peer that runs as the same user.
 * The client owns the descriptor, with -1 for none, until Release gives it away.
 */
#include "platform/link_client.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vorn::platform::link {

Client::~Client() {
  if (fd_ >= 0) close(fd_);
}

// The source is left with -1, so its destructor does not close the descriptor that has moved here.
Client::Client(Client&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), reader_(std::move(other.reader_)) {}

Client& Client::operator=(Client&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    reader_ = std::move(other.reader_);
  }
  return *this;
}

// Ends a connection attempt on grounds of ownership. It also serves before a socket exists, when
// fd_ is still negative.
bool Client::Refuse(std::string& error, std::string why) {
  error = std::move(why);
  failure_ = Failure::NotTheUsers;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  return false;
}

bool Client::Connect(const std::filesystem::path& socket_path, std::string& error) {
  // Holds for the plain error returns below; Refuse and success overwrite it.
  failure_ = Failure::NothingListens;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socket_path.string();
  // The terminating zero needs a byte too, so a path that exactly fills the array is already too
  // long.
  if (path.size() >= sizeof(address.sun_path)) {
    error = path + ": path too long for a socket";
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // The lines handed over may hold what the user would tell nobody else.
  struct stat st {};
  // lstat does not follow a symbolic link, so a link at this path is refused as not being a
  // socket. If nothing is there, connect fails below and supplies the error text.
  if (lstat(path.c_str(), &st) == 0 && (!S_ISSOCK(st.st_mode) || st.st_uid != getuid())) {
    return Refuse(error, path + ": the link's socket belongs to another user; not connected");
  }
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0 || connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    // The text is taken before close, which may change errno.
    error = std::strerror(errno);
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return false;
  }
  // The check above concerned the file at the path, which may have been replaced since. This one
  // asks the kernel about the peer actually connected.
  ucred peer{};
  socklen_t size = sizeof(peer);
  if (getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) {
    return Refuse(error, path + ": the program listening there runs as another user; not connected");
  }
  failure_ = Failure::None;
  return true;
}

// The caller must close the descriptor from now on; a later Send reports "not connected".
int Client::Release() { return std::exchange(fd_, -1); }

bool Client::WriteAll(const std::string& bytes, std::string& error) {
  size_t done = 0;
  while (done < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed peer an
    // EPIPE error here, where SIGPIPE would by default end the process.
    const ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::strerror(errno);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::optional<Reply> Client::Send(const Request& request, std::string& error) {
  if (fd_ < 0) {
    error = "not connected";
    return std::nullopt;
  }
  std::string write_error;
  if (!WriteAll(EncodeRequest(request), write_error)) {
    // A program that refuses the connection says why in a frame before it closes; that
    // reason, still to be read, beats the broken pipe the request met.
    if (errno != EPIPE && errno != ECONNRESET) {
      error = write_error;
      return std::nullopt;
    }
  }
  std::string body;
  char buffer[4096];
  while (true) {
    // Asked before recv, which would block if the frame had already been received.
    switch (reader_.Next(body)) {
      case FrameReader::Status::Frame:
        if (auto reply = DecodeReply(body)) return reply;
        error = std::string(kMalformed);
        return std::nullopt;
      case FrameReader::Status::TooLarge:
        error = std::string(kTooLarge);
        return std::nullopt;
      case FrameReader::Status::NeedMore:
        break;
    }
    const ssize_t n = recv(fd_, buffer, sizeof(buffer), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The peer left no frame to explain itself, so the error from sending is the one reported.
      if (!write_error.empty()) {
        error = write_error;
      } else {
        error = n == 0 ? "the program closed the link" : std::strerror(errno);
      }
      return std::nullopt;
    }
    reader_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  }
}

}  // namespace vorn::platform::link
