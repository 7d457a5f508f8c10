/*
 * Runs work on a pthread with a stack of kStackBytes, reaching it through a pointer to the
 * heap-held object.
 */
#include "capture/small_thread.h"

namespace vorn::capture {

std::unique_ptr<SmallThread> SmallThread::Start(std::function<void()> work) {
  std::unique_ptr<SmallThread> thread(new SmallThread(std::move(work)));
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return nullptr;
  const bool started = pthread_attr_setstacksize(&attributes, kStackBytes) == 0 &&
                       pthread_create(&thread->id_, &attributes, &Run, thread.get()) == 0;
  // The running thread keeps no tie to the attributes, so they go on either outcome.
  pthread_attr_destroy(&attributes);
  return started ? std::move(thread) : nullptr;
}

SmallThread::~SmallThread() { pthread_join(id_, nullptr); }

void* SmallThread::Run(void* self) {
  static_cast<SmallThread*>(self)->work_();
  return nullptr;
}

}  // namespace vorn::capture
