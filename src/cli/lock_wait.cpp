/*
 * Keeps the process's choice between waiting for a busy ledger and refusing at once, and hands the
 * ledger layer that choice with the notice to print while waiting.
 */
#include "cli/lock_wait.h"

#include <string>

#include "cli/terminal_output.h"
#include "ledger/folder_lock.h"

namespace vorn::cli {

namespace {
bool g_no_wait = false;
}  // namespace

bool NoWait() { return g_no_wait; }

void UseLockWait(bool no_wait) {
  g_no_wait = no_wait;
  ledger::LockWait wait;
  wait.wait = !no_wait;
  wait.on_waiting = [](const std::filesystem::path& data_file) {
    WriteText(stderr, "vornbook-cli: " + data_file.string() +
                          " is in use by another process; waiting for it to finish\n");
  };
  ledger::SetLockWait(std::move(wait));
}

}  // namespace vorn::cli
