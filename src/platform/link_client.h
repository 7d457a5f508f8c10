// A client of the link endpoint over a blocking local socket: what vornbook-cli and the
// tests speak to a running program with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/link_protocol.h"

namespace vorn::platform::link {

class Client {
 public:
  Client() = default;
  ~Client();
  Client(Client&& other) noexcept;
  Client& operator=(Client&& other) noexcept;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  enum class Failure { None, NothingListens, NotTheUsers };

  // Connects to the socket; false, with the system's text in `error`, when nothing listens,
  // or with a message when the socket or the program listening there is another user's.
  bool Connect(const std::filesystem::path& socket_path, std::string& error);
  // Why the last Connect failed.
  Failure failure() const { return failure_; }

  // The connected socket, handed over to be served otherwise; the client is left unconnected.
  int Release();

  // Sends one request and waits for its reply; nothing, with the reason in `error`, when the
  // connection failed or the reply could not be read.
  std::optional<Reply> Send(const Request& request, std::string& error);

 private:
  bool WriteAll(const std::string& bytes, std::string& error);
  bool Refuse(std::string& error, std::string why);
  int fd_ = -1;
  Failure failure_ = Failure::None;
  FrameReader reader_;
};

}  // namespace vorn::platform::link
