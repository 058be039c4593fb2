#include "layout/write_behind.h"

#include <algorithm>
#include <utility>

namespace quillmar {

WriteBehind::WriteBehind(TextSink& output, std::size_t buffer)
    : output_(output), buffer_(std::max<std::size_t>(buffer, 1)), thread_([this] { write_out(); }) {
  filling_.reserve(buffer_);
  writing_.reserve(buffer_);
}

WriteBehind::~WriteBehind() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

// The buffers never grow past their size, however large a write is: the
// memory of a run stays the same whatever it writes.
void WriteBehind::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t piece = std::min(buffer_ - filling_.size(), bytes.size());
    filling_.append(bytes.substr(0, piece));
    bytes.remove_prefix(piece);
    if (filling_.size() == buffer_) hand_over();
  }
}

void WriteBehind::finish() {
  if (!filling_.empty()) hand_over();
  std::unique_lock lock(mutex_);
  wait_for_thread(lock);
}

void WriteBehind::hand_over() {
  std::unique_lock lock(mutex_);
  wait_for_thread(lock);
  std::swap(filling_, writing_);
  handed_ = true;
  lock.unlock();
  changed_.notify_all();
}

void WriteBehind::wait_for_thread(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !handed_; });
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void WriteBehind::write_out() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return handed_ || stopping_; });
    // A buffer handed over before the stop is still written: finish waits
    // for it, and a destructor without finish waits for it too.
    if (!handed_) return;
    lock.unlock();
    try {
      output_.write(writing_);
    } catch (...) {
      lock.lock();
      failure_ = std::current_exception();
      lock.unlock();
    }
    writing_.clear();
    lock.lock();
    handed_ = false;
    changed_.notify_all();
  }
}

}  // namespace quillmar
