// How vornbook-cli waits for the lock of a ledger that another process is changing.
#pragma once

namespace vorn::cli {

// Waits, with a notice on standard error after a moment; with --no-wait refuses at once.
void UseLockWait(bool no_wait);
// What the process was set to (the print helper is handed it).
bool NoWait();

}  // namespace vorn::cli
