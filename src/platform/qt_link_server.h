// The listening side of the link endpoint: a local socket, owner-only, whose requests are
// read frame by frame and answered in order by a handler, which learns which connection each
// came on and when a connection ends.
#pragma once

#include <QObject>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/link_protocol.h"

class QLocalServer;
class QLocalSocket;

namespace vorn::platform {

class LinkServer final : public QObject {
 public:
  // Connections are numbered from 1 in the order they were accepted.
  using Handler = std::function<link::Reply(const link::Request&, std::uint64_t connection)>;
  using Ended = std::function<void(std::uint64_t connection)>;

  explicit LinkServer(Handler handler, Ended ended = {}, QObject* parent = nullptr);
  ~LinkServer() override;

  // Listens at `socket_path`, replacing a socket left by an earlier run; false with the
  // system's text in `error`.
  bool Listen(const std::filesystem::path& socket_path, std::string& error);
  // Stops listening and removes the socket.
  void Close();

 private:
  struct Connection;
  void Accept();
  void Serve(const std::shared_ptr<Connection>& connection);

  Handler handler_;
  Ended ended_;
  std::uint64_t accepted_ = 0;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace vorn::platform
