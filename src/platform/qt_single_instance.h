// One running program per program directory. The first start holds a lock file and listens
// on a per-user local socket named after the directory; a later start finds the lock, asks
// the first one through the socket to come to the front, and ends without a window.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>

namespace vorn::platform {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  enum class Role { First, Second };

  explicit SingleInstance(const std::filesystem::path& program_dir, QObject* parent = nullptr);
  ~SingleInstance() override;

  // First: this instance now owns the directory and listens. Second: another instance owns
  // it and has been asked to come to the front.
  Role Start();

  const QString& SocketName() const { return socket_name_; }

 signals:
  // A later start asked this instance to come to the front.
  void ActivationRequested();

 private:
  void AcceptRequests();
  bool AskFirstToActivate();

  QString socket_name_;
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace vorn::platform
