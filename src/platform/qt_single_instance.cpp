#include "platform/qt_single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace vorn::platform {
namespace {

constexpr char kActivateRequest[] = "activate\n";
constexpr int kConnectTimeoutMs = 500;
// A first instance that holds the lock but is still starting may not listen yet.
constexpr int kRetryForMs = 3000;
constexpr int kRetryPauseMs = 50;

QString NameFor(const std::filesystem::path& program_dir) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::weakly_canonical(program_dir, ec);
  if (ec) dir = program_dir;
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromStdString(dir.string()), QCryptographicHash::Sha1)
          .toHex()
          .left(16);
  return QStringLiteral("vornbook-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

QString LockDir() {
  // Without a runtime folder of the session the temporary folder serves (Qt would warn).
  QString dir = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
                    ? QDir::tempPath()
                    : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& program_dir, QObject* parent)
    : QObject(parent), socket_name_(NameFor(program_dir)) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::Start() {
  lock_ = std::make_unique<QLockFile>(LockDir() + QLatin1Char('/') + socket_name_ +
                                      QStringLiteral(".lock"));
  // The lock is held for the whole run; only a dead owner makes it stale.
  lock_->setStaleLockTime(0);
  if (!lock_->tryLock(0)) {
    lock_.reset();
    AskFirstToActivate();
    return Role::Second;
  }
  AcceptRequests();
  return Role::First;
}

void SingleInstance::AcceptRequests() {
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket file left by a crashed run would block listening.
  QLocalServer::removeServer(socket_name_);
  server_->listen(socket_name_);
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->readAll().contains('\n')) emit ActivationRequested();
      });
      if (socket->bytesAvailable() > 0 && socket->readAll().contains('\n')) {
        emit ActivationRequested();
      }
    }
  });
}

bool SingleInstance::AskFirstToActivate() {
  QElapsedTimer waited;
  waited.start();
  while (true) {
    QLocalSocket socket;
    socket.connectToServer(socket_name_);
    if (socket.waitForConnected(kConnectTimeoutMs)) {
      socket.write(kActivateRequest);
      socket.waitForBytesWritten(kConnectTimeoutMs);
      socket.disconnectFromServer();
      return true;
    }
    if (waited.elapsed() >= kRetryForMs) return false;
    QThread::msleep(kRetryPauseMs);
  }
}

}  // namespace vorn::platform
