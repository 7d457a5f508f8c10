// A thread with a small stack of its own. The threads of a read need little stack, and under a
// limit on the address space a default stack (8 MiB) leaves no room for the read's blocks.
#pragma once

#include <pthread.h>

#include <functional>
#include <memory>

namespace vorn::capture {

class SmallThread {
 public:
  static constexpr size_t kStackBytes = size_t{512} << 10;

  // Runs `work` on a new thread; nullptr when the thread cannot start (no room for its
  // stack, a limit on threads).
  static std::unique_ptr<SmallThread> Start(std::function<void()> work);
  // Waits for the work to end.
  ~SmallThread();
  SmallThread(const SmallThread&) = delete;
  SmallThread& operator=(const SmallThread&) = delete;

 private:
  explicit SmallThread(std::function<void()> work) : work_(std::move(work)) {}
  static void* Run(void* self);

  std::function<void()> work_;
  pthread_t id_{};
};

}  // namespace vorn::capture
