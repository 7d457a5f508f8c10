// The frames of the link endpoint, the stand-in for the program's DDE source: another
// program pokes a line into an item or requests an item's value over a local stream socket.
// docs/link-protocol.md describes the bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::platform::link {

// The largest frame body either side accepts.
inline constexpr size_t kMaxBody = size_t{64} << 10;

// Attach: the client becomes the program's terminal and receives the frames below.
enum class Operation : char { Poke = 'P', Request = 'R', Attach = 'A' };

// Frames the program sends an attached terminal on its own, between the replies: text to
// type (UTF-8), or word that another terminal has attached since.
inline constexpr char kTypeFrame = 'T';
inline constexpr char kDetachedFrame = 'D';

struct Request {
  Operation op = Operation::Request;
  std::string topic;
  std::string item;
  std::string data;  // the poked bytes
};

struct Reply {
  bool ok = true;
  std::string data;  // the requested value, or the reason of an error
};

// The reasons of the error replies.
inline constexpr std::string_view kUnknownTopic = "unknown topic";
inline constexpr std::string_view kUnknownItem = "unknown item";
inline constexpr std::string_view kNotPokeable = "item cannot be poked";
inline constexpr std::string_view kNotAttachable = "item cannot be attached";
inline constexpr std::string_view kReplaced = "another session is the terminal now";
inline constexpr std::string_view kMalformed = "malformed frame";
inline constexpr std::string_view kTooLarge = "frame too large";
inline constexpr std::string_view kTooManyConnections = "too many connections";
inline constexpr std::string_view kNotTheUsers = "not the user's own program";

// Whole frames: the body's length in four bytes (big-endian), then the body.
std::string EncodeFrame(std::string_view body);
std::string EncodeRequest(const Request& request);
std::string EncodeReply(const Reply& reply);
// The size of the body EncodeRequest would write.
size_t RequestBodySize(const Request& request);

// Bodies read back; nothing when the body is not well-formed.
std::optional<Request> DecodeRequest(std::string_view body);
std::optional<Reply> DecodeReply(std::string_view body);

// Collects a byte stream into frame bodies.
class FrameReader {
 public:
  enum class Status { Frame, NeedMore, TooLarge };

  void Feed(std::string_view bytes);
  // The next whole body into `body`. After TooLarge the stream cannot be followed further.
  Status Next(std::string& body);

 private:
  std::string buffer_;
  size_t start_ = 0;
};

// The socket of the endpoint of one program folder, in the user's runtime folder; nothing,
// with the reason in `error`, when there is no safe place for it.
std::optional<std::filesystem::path> SocketPath(const std::filesystem::path& program_dir,
                                                std::string& error);

// Topic and item names are compared without regard to ASCII case, as DDE names were.
bool SameName(std::string_view a, std::string_view b);

}  // namespace vorn::platform::link
