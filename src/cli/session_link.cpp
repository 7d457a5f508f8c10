/*
 * Keeps one non-blocking socket to the running program and queues encoded requests for it. TryLink
 * opens the socket and queues the attach request first; Deliver appends one line, Write sends what
 * the socket takes, and Read turns received frames into typed text or a notice. When the socket
 * fails or the peer closes, Drop sets fd_ to -1, and a later TryLink starts again with fresh
 * buffers. Read needs a linked fd_; Deliver and Write do nothing without one.
 */
#include "cli/session_link.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/link_client.h"

namespace vorn::cli {
namespace {

namespace link = platform::link;

constexpr auto kRetryEvery = std::chrono::seconds(1);
// Lines wait to be sent up to this much; a program that reads nothing meanwhile misses more.
constexpr size_t kMaxUnsent = size_t{1} << 20;

}  // namespace

SessionLink::SessionLink(std::filesystem::path program_dir) : program_dir_(std::move(program_dir)) {}

SessionLink::~SessionLink() {
  if (fd_ >= 0) close(fd_);
}

std::string SessionLink::TryLink(std::chrono::steady_clock::time_point now) {
  if (fd_ >= 0 || now - last_try_ < kRetryEvery) return {};
  last_try_ = now;
  std::string error;
  const auto socket = link::SocketPath(program_dir_, error);
  link::Client client;
  if (!socket || !client.Connect(*socket, error)) {
    // Failed retries after the first stay silent; Drop sets the flag too, as its notice has
    // already told the user.
    if (told_unlinked_) return {};
    told_unlinked_ = true;
    if (socket && client.failure() == link::Client::Failure::NotTheUsers) return "vornbook-cli: " + error;
    return "vornbook-cli: no Vornbook is running for " + program_dir_.string() +
           "; the session runs unlinked and links up once it starts";
  }
  fd_ = client.Release();
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  // A half-read frame or half-sent request of the old link must not run into the stream of the new
  // one.
  reader_ = link::FrameReader();
  unsent_.clear();
  sent_ = 0;
  attach_answered_ = false;
  Queue({link::Operation::Attach, "frmMAIN", "txtDDE", {}});
  told_unlinked_ = false;
  return "vornbook-cli: linked to Vornbook of " + program_dir_.string();
}

void SessionLink::Queue(const link::Request& request) {
  // Skips the whole request, so no frame is cut short. The test comes before the append, so the
  // queue can pass 1 MiB by one request.
  if (unsent_.size() - sent_ > kMaxUnsent) return;
  if (sent_ == unsent_.size()) {
    unsent_.clear();
    sent_ = 0;
  }
  unsent_ += link::EncodeRequest(request);
}

void SessionLink::Deliver(std::string_view line) {
  if (fd_ >= 0) Queue({link::Operation::Poke, "frmMAIN", "txtDDE", std::string(line)});
}

std::string SessionLink::Drop(std::string notice) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  told_unlinked_ = true;
  return notice;
}

SessionLink::Incoming SessionLink::Read() {
  Incoming in;
  char buffer[8192];
  const ssize_t n = recv(fd_, buffer, sizeof(buffer), 0);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return in;
  if (n <= 0) {
    in.notice = Drop("vornbook-cli: the link to Vornbook ended; the session runs unlinked");
    return in;
  }
  reader_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  std::string body;
  while (true) {
    // One recv may bring several frames or only part of one; reader_ keeps an unfinished frame for
    // the next call.
    const link::FrameReader::Status status = reader_.Next(body);
    if (status == link::FrameReader::Status::NeedMore) break;
    if (status == link::FrameReader::Status::TooLarge || body.empty()) {
      in.notice = Drop("vornbook-cli: the link to Vornbook sent what cannot be read; the session runs unlinked");
      break;
    }
    if (body[0] == link::kTypeFrame) {
      in.typed.append(body, 1);
    } else if (body[0] == link::kDetachedFrame) {
      in.notice = "vornbook-cli: " + body.substr(1);
    } else if (const auto reply = link::DecodeReply(body)) {
      const bool attach = !attach_answered_;
      attach_answered_ = true;
      if (!reply->ok) {
        in.notice = attach ? "vornbook-cli: Vornbook did not take the session as its terminal: " + reply->data
                           : "vornbook-cli: Vornbook refused a line: " + reply->data;
      }
    }
  }
  return in;
}

std::string SessionLink::Write() {
  while (fd_ >= 0 && sent_ < unsent_.size()) {
    // MSG_NOSIGNAL makes a closed peer show up here as an EPIPE error instead of raising SIGPIPE.
    const ssize_t n = send(fd_, unsent_.data() + sent_, unsent_.size() - sent_, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {};
    if (n <= 0) return Drop("vornbook-cli: the link to Vornbook ended; the session runs unlinked");
    // A partial send is resumed: when 200 of 300 bytes are taken, sent_ is 200 and the next send
    // offers the other 100.
    sent_ += static_cast<size_t>(n);
  }
  return {};
}

}  // namespace vorn::cli
