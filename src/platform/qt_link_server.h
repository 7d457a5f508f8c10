// The listening side of the link endpoint: a local socket, owner-only, whose requests are
// read frame by frame and answered in order by a handler, which learns which connection each
// came on and when a connection ends. The socket is served without limits of the toolkit's
// own: a bounded number of connections, a bounded backlog of unread replies per connection,
// and a spare descriptor so that running out of descriptors never stops the listening.
#pragma once

#include <QObject>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/link_protocol.h"

class QSocketNotifier;

namespace vorn::platform {

class LinkServer final : public QObject {
 public:
  // Connections are numbered from 1 in the order they were accepted.
  using Handler = std::function<link::Reply(const link::Request&, std::uint64_t connection)>;
  using Ended = std::function<void(std::uint64_t connection)>;

  // More connections are refused with an error frame.
  static constexpr size_t kMaxConnections = 32;
  // A connection whose replies wait unread beyond this many bytes is closed.
  static constexpr size_t kMaxUnsent = size_t{1} << 20;

  explicit LinkServer(Handler handler, Ended ended = {}, QObject* parent = nullptr);
  ~LinkServer() override;

  // Listens at `socket_path`, replacing a socket left by an earlier run; false with the
  // system's text in `error`.
  bool Listen(const std::filesystem::path& socket_path, std::string& error);
  bool IsListening() const;
  // Stops listening, ends every connection and removes the socket.
  void Close();

  // Sends a frame of `body` to a connection outside the order of its replies (a frame the
  // program starts); false when the connection is gone.
  bool Push(std::uint64_t connection, std::string_view body);
  size_t ConnectionCount() const { return connections_.size(); }

 private:
  struct Connection;
  void Accept();
  // Accepts one waiting connection with the spare descriptor's room and ends it at once.
  void ShedOne();
  void PauseAccepting();
  void Serve(const std::shared_ptr<Connection>& connection);
  void Answer(const std::shared_ptr<Connection>& connection);
  void Queue(Connection& connection, const std::string& frame);
  void Flush(const std::shared_ptr<Connection>& connection);
  void Drop(std::uint64_t number);

  Handler handler_;
  Ended ended_;
  std::uint64_t accepted_ = 0;
  int listen_fd_ = -1;
  int spare_fd_ = -1;
  std::filesystem::path path_;
  std::unique_ptr<QSocketNotifier> listening_;
  std::map<std::uint64_t, std::shared_ptr<Connection>> connections_;
};

}  // namespace vorn::platform
