// The advisory lock of one data file, on "<data file name>.lock" beside it (beside the file a
// linked data file leads to), so that the window and any number of CLI runs never interleave
// their changes. Every change of the
// ledger, its detail notes or the settings file happens under the exclusive lock; reads take
// the shared one. The kernel drops a flock with its process, so no lock is ever left stale.
// The lock file also keeps a generation count that every change raises: a process holding
// the ledger in memory compares it to see that another one wrote meanwhile.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace vorn::ledger {

enum class LockMode { Shared, Exclusive };

// How a process waits for a lock another process holds.
struct LockWait {
  bool wait = true;  // false: refuse at once
  std::chrono::milliseconds notice_after{1000};
  std::function<void(const std::filesystem::path& data_file)> on_waiting;  // once per wait
};
// The process's way of waiting (the CLI sets it from its options; the window waits silently).
void SetLockWait(LockWait wait);

enum class LockStatus { Held, Busy, Failed };

// "<data file>.lock" beside the data file, or beside the file its links lead to: two
// program folders linking one data file share its lock.
std::filesystem::path LockFileOf(const std::filesystem::path& data_file);

class FolderLock {
 public:
  explicit FolderLock(std::filesystem::path data_file) : data_file_(std::move(data_file)) {}
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // Take over the other's file; only while neither holds anything.
  FolderLock(FolderLock&& other) noexcept { *this = std::move(other); }
  FolderLock& operator=(FolderLock&& other) noexcept;

  // Another data file; only while nothing is held.
  void Retarget(std::filesystem::path data_file);

  // Holds the lock in a mode for its lifetime. Holds nest: inside an exclusive hold every
  // other hold is already granted; an exclusive hold inside a shared one raises the lock and
  // lowers it again when it ends.
  class Hold {
   public:
    Hold(FolderLock& lock, LockMode mode);
    ~Hold();
    Hold(Hold&& other) noexcept;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    Hold& operator=(Hold&&) = delete;
    LockStatus status() const { return status_; }
    explicit operator bool() const { return status_ == LockStatus::Held; }
    int error() const { return error_; }  // errno of a Failed hold

   private:
    FolderLock* lock_;
    LockMode mode_;
    int error_ = 0;  // before status_, whose initialisation sets it
    LockStatus status_;
  };

  bool HeldExclusively() const { return exclusive_ > 0; }
  // The generation count of the lock file: 0 when none was ever raised (or no lock file).
  std::uint64_t Generation() const;
  // Raises the count; only under the exclusive lock.
  void RaiseGeneration();

  // The message of a hold that was not granted (UTF-8).
  std::string RefusalMessage(const Hold& hold) const;

 private:
  LockStatus Acquire(LockMode mode, int& error);
  void Release(LockMode mode);
  // Sets the kernel lock to what the nesting asks for now.
  LockStatus Apply(int& error);
  bool OpenFile(int& error);
  void CloseFile();

  std::filesystem::path data_file_;
  int fd_ = -1;
  bool writable_ = false;
  int shared_ = 0;
  int exclusive_ = 0;
  int applied_ = 0;  // 0 none, 1 shared, 2 exclusive: what the kernel holds for us
};

}  // namespace vorn::ledger
