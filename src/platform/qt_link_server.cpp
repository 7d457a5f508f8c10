#include "platform/qt_link_server.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace vorn::platform {

struct LinkServer::Connection {
  std::uint64_t number = 0;
  QPointer<QLocalSocket> socket;
  link::FrameReader reader;
  bool serving = false;
};

LinkServer::LinkServer(Handler handler, Ended ended, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), ended_(std::move(ended)) {}

LinkServer::~LinkServer() { Close(); }

bool LinkServer::Listen(const std::filesystem::path& socket_path, std::string& error) {
  Close();
  server_ = std::make_unique<QLocalServer>();
  // Bound in a private folder and made owner-only before it appears under its name.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = QString::fromStdString(socket_path.string());
  // Only one program runs per program folder, so a socket under this name is a leftover.
  QLocalServer::removeServer(name);
  if (!server_->listen(name)) {
    error = server_->errorString().toStdString();
    server_.reset();
    return false;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, &LinkServer::Accept);
  return true;
}

void LinkServer::Close() {
  if (server_) server_->close();
  server_.reset();
}

void LinkServer::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    auto connection = std::make_shared<Connection>();
    connection->number = ++accepted_;
    connection->socket = socket;
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::disconnected, this, [this, number = connection->number] {
      if (ended_) ended_(number);
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, connection] { Serve(connection); });
    if (socket->bytesAvailable() > 0) Serve(connection);
  }
}

void LinkServer::Serve(const std::shared_ptr<Connection>& connection) {
  if (!connection->socket) return;
  const QByteArray bytes = connection->socket->readAll();
  connection->reader.Feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  // The handler may let events run, and this connection's next bytes with them: the outer
  // call answers them in turn.
  if (connection->serving) return;
  connection->serving = true;
  std::string body;
  while (connection->socket) {
    const link::FrameReader::Status status = connection->reader.Next(body);
    if (status == link::FrameReader::Status::NeedMore) break;
    if (status == link::FrameReader::Status::TooLarge) {
      // The rest of the stream cannot be followed: refused, and the connection ended.
      const std::string reply = link::EncodeReply({false, std::string(link::kTooLarge)});
      connection->socket->write(reply.data(), static_cast<qint64>(reply.size()));
      connection->socket->disconnectFromServer();
      break;
    }
    const std::optional<link::Request> request = link::DecodeRequest(body);
    const link::Reply reply =
        request ? handler_(*request, connection->number) : link::Reply{false, std::string(link::kMalformed)};
    if (!connection->socket) break;
    const std::string frame = link::EncodeReply(reply);
    connection->socket->write(frame.data(), static_cast<qint64>(frame.size()));
  }
  connection->serving = false;
}

}  // namespace vorn::platform
