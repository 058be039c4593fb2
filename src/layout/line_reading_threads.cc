/*
 * Splits each block of a text among reader threads that live as long as the object. The caller
 * alternates start and wait: start publishes a block under the mutex and wakes the readers, wait
 * blocks until the last of them is done. The round number tells a reader that there is new work
 * and picks which of the two result sets it fills.
 */
#include "layout/line_reading_threads.h"

#include <algorithm>
#include <utility>

namespace quillmar {

LineReadingThreads::LineReadingThreads(std::size_t threads, const ModernOptions& options) : options_(options) {
  const std::size_t count = std::max<std::size_t>(threads, 1);
  for (std::vector<LineReadingPart>& set : sets_) set.resize(count);
  threads_.reserve(count);
  try {
    for (std::size_t i = 0; i < count; ++i) threads_.emplace_back([this, i] { read_parts(i); });
  } catch (...) {
    // A thread the system would not give: the ones started end first.
    stop();
    throw;
  }
}

LineReadingThreads::~LineReadingThreads() { stop(); }

void LineReadingThreads::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  started_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void LineReadingThreads::start(std::string_view block) {
  {
    const std::lock_guard lock(mutex_);
    block_ = block;
    working_ = threads_.size();
    ++round_;
  }
  started_.notify_all();
}

LineReadings LineReadingThreads::wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return working_ == 0; });
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  // Round 5 fills set 1 while the readings of round 4, in set 0, are still in use; round 6
  // overwrites those.
  return LineReadings(block_, sets_[round_ % 2]);
}

// Reader `index` reads the index-th of as many equal stretches of each block
// as there are readers.
void LineReadingThreads::read_parts(std::size_t index) {
  std::size_t seen = 0;
  for (;;) {
    std::string_view block;
    LineReadingPart* part = nullptr;
    {
      std::unique_lock lock(mutex_);
      started_.wait(lock, [&] { return stopping_ || round_ != seen; });
      if (stopping_) return;
      seen = round_;
      block = block_;
      part = &sets_[round_ % 2][index];
    }
    const std::size_t count = threads_.size();
    try {
      // Ten bytes among three readers give 0 to 3, 3 to 6 and 6 to 10: each end is the next begin,
      // so no byte is left out.
      read_lines_of_part(block, block.size() * index / count, block.size() * (index + 1) / count, options_, *part);
    } catch (...) {
      part->lines.clear();
      const std::lock_guard lock(mutex_);
      // The first failure is kept; the reader still counts itself done below, or wait would never
      // return.
      if (!failure_) failure_ = std::current_exception();
    }
    bool last = false;
    {
      const std::lock_guard lock(mutex_);
      last = --working_ == 0;
    }
    if (last) done_.notify_one();
  }
}

}  // namespace quillmar
