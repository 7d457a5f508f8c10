// The disk set to write a run's many new detail files while later ones are still being made,
// so that the flush which ends the run finds little left to wait for. It only starts work the
// flush would do anyway; whether the notes are on disk is still the flush's to say.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vorn::ledger {

class EarlyWriteback {
 public:
  // Files made between two early flushes: each flush of the file system has a cost of its
  // own, and a few files are written out by the final one soon enough.
  static constexpr int kFilesPerFlush = 1000;

  // Flushes the file system holding `folder_fd`, which must stay open while this lives.
  // Without a thread for it (no room for one), nothing is flushed early.
  explicit EarlyWriteback(int folder_fd);
  ~EarlyWriteback();
  EarlyWriteback(const EarlyWriteback&) = delete;
  EarlyWriteback& operator=(const EarlyWriteback&) = delete;

  void FileMade();

 private:
  void FlushWhileMaking();

  const int folder_fd_;
  std::mutex mutex_;
  std::condition_variable more_;
  int unflushed_ = 0;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace vorn::ledger
