// One running program per program directory. The first start holds a lock file and listens
// on a local socket, both named after the directory in the user's runtime folder; a later
// start finds the lock, asks the first one through the socket to come to the front, and ends
// without a window.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vorn::platform {

inline constexpr std::string_view kInstanceUnanswered =
    "このフォルダの Vornbook はすでに起動していますが、応答がありません。\n"
    "起動中の Vornbook を終了させてから、もう一度起動してください。";

// The stop box when no runtime folder of the user's own can be used.
inline std::string InstanceUnavailable(const std::string& problem) {
  return "Vornbook の実行時ファイルを置くフォルダを使用できません。\n" + problem;
}

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // Unanswered: another instance holds the directory but did not take the request.
  // Unavailable: there is no runtime folder of the user's own (see Problem()).
  enum class Role { First, Second, Unanswered, Unavailable };

  explicit SingleInstance(const std::filesystem::path& program_dir, QObject* parent = nullptr);
  ~SingleInstance() override;

  // First: this instance now owns the directory and listens. Second: another instance owns
  // it and has been asked to come to the front.
  Role Start();

  // The socket's path, empty when there is no runtime folder.
  const QString& SocketName() const { return socket_name_; }
  // Why the role is Unavailable (UTF-8).
  const std::string& Problem() const { return problem_; }

 signals:
  // A later start asked this instance to come to the front.
  void ActivationRequested();

 private:
  void AcceptRequests();
  bool AskFirstToActivate();

  QString socket_name_;
  QString lock_name_;
  std::string problem_;
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace vorn::platform
