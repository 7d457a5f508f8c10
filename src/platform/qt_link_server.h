// The listening side of the link endpoint: a local socket, owner-only, whose requests are
// read frame by frame and answered in order by a handler.
#pragma once

#include <QObject>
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
  using Handler = std::function<link::Reply(const link::Request&)>;

  explicit LinkServer(Handler handler, QObject* parent = nullptr);
  ~LinkServer() override;

  // Listens at `socket_path`, replacing a socket left by an earlier run; false with the
  // system's text in `error`.
  bool Listen(const std::filesystem::path& socket_path, std::string& error);
  bool IsListening() const;
  // Stops listening and removes the socket.
  void Close();

 private:
  struct Connection;
  void Accept();
  void Serve(const std::shared_ptr<Connection>& connection);

  Handler handler_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace vorn::platform
