// Keeps the ledger in memory following the data file while the program is idle: a change
// another process makes (a CLI run) is read in shortly after it lands, and again whenever the
// program becomes active, so the windows show what the file holds. Writes follow the file
// on their own (ledger.h); this is for what the user sees in between.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include "ledger/ledger.h"

namespace vorn::mainwin {

class LedgerFollower : public QObject {
 public:
  // `ledger` is the application's (another data file is moved into the same object).
  explicit LedgerFollower(ledger::Ledger& ledger, QObject* parent = nullptr);

  // Reads the ledger again now when the file changed (the reload hook tells the windows).
  void Check();

 private:
  // Watches the data file and its folder (a replacing rename makes a new file).
  void Watch();

  ledger::Ledger& ledger_;
  QFileSystemWatcher watcher_;
  QTimer settle_;  // a burst of change events makes one check
};

}  // namespace vorn::mainwin
