/*
 * Runs syncfs on a thread of its own each time enough new files have been counted, while the
 * caller goes on making more. The mutex guards the count and the stop flag.
 */
#include "ledger/early_writeback.h"

#include <unistd.h>

#include <system_error>

namespace vorn::ledger {

EarlyWriteback::EarlyWriteback(int folder_fd) : folder_fd_(folder_fd) {
  try {
    thread_ = std::thread([this] { FlushWhileMaking(); });
  } catch (const std::system_error&) {
  }
}

EarlyWriteback::~EarlyWriteback() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    done_ = true;
  }
  more_.notify_one();
  thread_.join();
}

void EarlyWriteback::FileMade() {
  bool enough = false;
  {
    const std::lock_guard lock(mutex_);
    enough = ++unflushed_ >= kFilesPerFlush;
  }
  if (enough) more_.notify_one();
}

void EarlyWriteback::FlushWhileMaking() {
  std::unique_lock lock(mutex_);
  for (;;) {
    more_.wait(lock, [this] { return done_ || unflushed_ >= kFilesPerFlush; });
    if (done_) return;
    // Reset before unlocking, so that files made during the flush count towards the next one.
    unflushed_ = 0;
    // FileMade takes the same mutex and would otherwise wait for the disk.
    lock.unlock();
    // Its outcome is the final flush's to report.
    [[maybe_unused]] const int flushed = ::syncfs(folder_fd_);
    lock.lock();
  }
}

}  // namespace vorn::ledger
