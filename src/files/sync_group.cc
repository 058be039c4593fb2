#include "files/sync_group.h"

#include "platform/file_io.h"

namespace quillmar {

int SyncGroup::make_durable(int fd, std::uint64_t device) { return make_durable(fd, device, ticket(device)); }

std::uint64_t SyncGroup::ticket(std::uint64_t device) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // A flush running now may have begun before this file was written: the
  // next one to begin is the first that surely holds it.
  return flushes_[device].next;
}

int SyncGroup::make_durable(int fd, std::uint64_t device, std::uint64_t wanted) {
  std::unique_lock<std::mutex> lock(mutex_);
  Flushes& flushes = flushes_[device];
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
