/*
 * Turns requests and replies into length-prefixed frames and back. The encoders build a body and
 * pass it to EncodeFrame. On the receiving side, bytes go into FrameReader::Feed, and Next hands
 * out one body per call for DecodeRequest or DecodeReply, so it has to be called until it stops
 * returning Frame. Only FrameReader keeps state between calls: its unread bytes begin at start_ in
 * buffer_.
 */
#include "platform/link_protocol.h"

#include <sys/un.h>

#include <cstdint>

#include "platform/runtime_dir.h"

namespace vorn::platform::link {
namespace {

constexpr size_t kLengthBytes = 4;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string EncodeFrame(std::string_view body) {
  const auto n = static_cast<std::uint32_t>(body.size());
  std::string frame;
  frame.reserve(kLengthBytes + body.size());
  // Most significant byte first: a body of 300 bytes is preceded by 00 00 01 2C.
  for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((n >> shift) & 0xFF));
  frame.append(body);
  return frame;
}

size_t RequestBodySize(const Request& r) {
  // The ones are the operation letter and the two NULs: topic "a", item "b" and poked "xyz" make
  // 8.
  return 1 + r.topic.size() + 1 + r.item.size() + 1 + (r.op == Operation::Poke ? r.data.size() : 0);
}

std::string EncodeRequest(const Request& r) {
  std::string body;
  body.reserve(RequestBodySize(r));
  body.push_back(static_cast<char>(r.op));
  // A NUL ends each name, so names must not contain one; the data comes last and may hold any
  // bytes.
  body.append(r.topic).push_back('\0');
  body.append(r.item).push_back('\0');
  if (r.op == Operation::Poke) body.append(r.data);
  return EncodeFrame(body);
}

std::string EncodeReply(const Reply& reply) {
  return EncodeFrame((reply.ok ? "O" : "E") + reply.data);
}

std::optional<Request> DecodeRequest(std::string_view body) {
  if (body.empty()) return std::nullopt;
  Request r;
  if (body[0] == static_cast<char>(Operation::Poke)) {
    r.op = Operation::Poke;
  } else if (body[0] == static_cast<char>(Operation::Request)) {
    r.op = Operation::Request;
  } else if (body[0] == static_cast<char>(Operation::Attach)) {
    r.op = Operation::Attach;
  } else {
    return std::nullopt;
  }
  body.remove_prefix(1);
  const size_t topic_end = body.find('\0');
  if (topic_end == std::string_view::npos || topic_end == 0) return std::nullopt;
  r.topic = body.substr(0, topic_end);
  body.remove_prefix(topic_end + 1);
  const size_t item_end = body.find('\0');
  if (item_end == std::string_view::npos || item_end == 0) return std::nullopt;
  r.item = body.substr(0, item_end);
  body.remove_prefix(item_end + 1);
  // Only a poke may have bytes after the item's NUL, and it may also have none.
  if (r.op != Operation::Poke && !body.empty()) return std::nullopt;
  r.data = body;
  return r;
}

std::optional<Reply> DecodeReply(std::string_view body) {
  if (body.empty() || (body[0] != 'O' && body[0] != 'E')) return std::nullopt;
  return Reply{body[0] == 'O', std::string(body.substr(1))};
}

void FrameReader::Feed(std::string_view bytes) {
  if (start_ > 0 && start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
  buffer_.append(bytes);
}

FrameReader::Status FrameReader::Next(std::string& body) {
  const size_t available = buffer_.size() - start_;
  if (available < kLengthBytes) return Status::NeedMore;
  std::uint32_t n = 0;
  for (size_t i = 0; i < kLengthBytes; ++i) {
    // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and spoil
    // the higher bits.
    n = (n << 8) | static_cast<unsigned char>(buffer_[start_ + i]);
  }
  // Tested before waiting for the body, so an oversized one is never collected; start_ stays put,
  // and later calls give TooLarge again.
  if (n > kMaxBody) return Status::TooLarge;
  if (available < kLengthBytes + n) return Status::NeedMore;
  body.assign(buffer_, start_ + kLengthBytes, n);
  start_ += kLengthBytes + n;
  // Read bytes are dropped now and then, not on every frame.
  if (start_ > kMaxBody) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  return Status::Frame;
}

std::optional<std::filesystem::path> SocketPath(const std::filesystem::path& program_dir,
                                                std::string& error) {
  const RuntimeDirResult runtime = RuntimeDir();
  if (!runtime.dir) {
    error = runtime.error;
    return std::nullopt;
  }
  std::filesystem::path path = *runtime.dir / ProgramDirTag("vornbook-link-", program_dir);
  // sun_path must also hold the terminating NUL, so a path of exactly its size is already too
  // long.
  if (path.string().size() >= sizeof(sockaddr_un{}.sun_path)) {
    error = path.string() + ": path too long for a socket";
    return std::nullopt;
  }
  return path;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace vorn::platform::link
