/*
 * Turns file-system events and the program's activation into checks of the ledger against its data
 * file. File events go through a timer, activation checks at once, and both paths set up the watch
 * again.
 */
#include "mainwin/qt_ledger_follower.h"

#include <QGuiApplication>

namespace vorn::mainwin {
namespace {

constexpr int kSettleMs = 200;

}  // namespace

LedgerFollower::LedgerFollower(ledger::Ledger& ledger, QObject* parent)
    : QObject(parent), ledger_(ledger) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, &LedgerFollower::Check);
  // start() restarts a running timer: events at 0 and 150 ms give one check at 350 ms.
  connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) Check();
  });
  Watch();
}

void LedgerFollower::Check() {
  ledger_.FollowFile();
  Watch();
}

void LedgerFollower::Watch() {
  // A watched file that is deleted or replaced drops out of the watcher, so the paths are renewed
  // after each check.
  const QStringList watched = watcher_.files() + watcher_.directories();
  if (!watched.isEmpty()) watcher_.removePaths(watched);
  const auto data_file = ledger_.DataFilePath();
  QStringList paths = {QString::fromStdString(data_file.parent_path().string())};
  if (std::filesystem::exists(data_file)) paths << QString::fromStdString(data_file.string());
  watcher_.addPaths(paths);
}

}  // namespace vorn::mainwin
