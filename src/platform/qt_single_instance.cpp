/*
 * Decides at start-up whether this run owns the program folder. The constructor derives the lock
 * and socket paths, Start() tries the lock, and the outcome leads either to listening or to asking
 * the owner over the socket. The lock and the server then live as long as the object, so it must
 * outlast the windows.
 */
#include "platform/qt_single_instance.h"


#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#include "platform/runtime_dir.h"

namespace vorn::platform {
namespace {

// The newline ends the request, and the receiver looks for it alone, not for the word before it.
constexpr char kActivateRequest[] = "activate\n";
constexpr int kConnectTimeoutMs = 500;
// A first instance that holds the lock but is still starting may not listen yet.
constexpr int kRetryForMs = 3000;
constexpr int kRetryPauseMs = 50;

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& program_dir, QObject* parent)
    : QObject(parent) {
  const RuntimeDirResult runtime = RuntimeDir();
  if (!runtime.dir) {
    problem_ = runtime.error;
    return;
  }
  const std::filesystem::path base = *runtime.dir / ProgramDirTag("vornbook-", program_dir);
  socket_name_ = QString::fromStdString(base.string() + ".sock");
  lock_name_ = QString::fromStdString(base.string() + ".lock");
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::Start() {
  if (socket_name_.isEmpty()) return Role::Unavailable;
  lock_ = std::make_unique<QLockFile>(lock_name_);
  // The lock is held for the whole run; only a dead owner makes it stale.
  lock_->setStaleLockTime(0);
  if (!lock_->tryLock(0)) {
    lock_.reset();
    return AskFirstToActivate() ? Role::Second : Role::Unanswered;
  }
  // The lock must be held first: AcceptRequests() removes the socket file, which could otherwise
  // belong to a running owner.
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
      // Bytes that came in before readyRead was connected may raise no further signal, so they are
      // read here.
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
    // The limit is tested only after a failed attempt: one that starts at 2,990 ms can still use
    // its 500 ms.
    if (waited.elapsed() >= kRetryForMs) return false;
    QThread::msleep(kRetryPauseMs);
  }
}

}  // namespace vorn::platform
