#include "files/sync_group.h"

#include "platform/file_io.h"

namespace quillmar {

int SyncGroup::make_durable(int fd, std::uint64_t device) {
  std::unique_lock<std::mutex> lock(mutex_);
  Flushes& flushes = flushes_[device];
  // A flush running now may have begun before this file was written: the
  // next one to begin is the first that surely holds it.
  const std::uint64_t wanted = flushes.next;
  for (;;) {
    if (flushes.done >= wanted) return flushes.error;
    if (!flushes.running) {
      flushes.running = true;
      const std::uint64_t number = flushes.next++;
      lock.unlock();
      const int error = platform::flush_file_system(fd);
      lock.lock();
      flushes.running = false;
      flushes.done = number;
      flushes.error = error;
      finished_.notify_all();
      continue;
    }
    finished_.wait(lock);
  }
}

}  // namespace quillmar
