#pragma once

// Threads that read the ordinary lines of the next block of a large input
// (modern/line_readings.h) while the modern layout lays out the block before
// on the caller's thread: the layout's order from line to line stays on one
// thread, and the reading of the lines, most of its work, goes beside it.

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "modern/line_readings.h"
#include "modern/modern_options.h"

namespace quillmar {

class LineReadingThreads {
 public:
  // `threads` readers beside the caller's thread (at least one), for a
  // layout with `options`. Throws std::system_error when the system gives
  // no thread.
  LineReadingThreads(std::size_t threads, const ModernOptions& options);
  ~LineReadingThreads();

  LineReadingThreads(const LineReadingThreads&) = delete;
  LineReadingThreads& operator=(const LineReadingThreads&) = delete;

  // Starts reading the lines of `block`, which stays whole and unchanged
  // until `wait` returns; one block at a time.
  void start(std::string_view block);
  // Waits for the block started last and returns its readings, valid until
  // the start after next. A failure of a reader (no memory) is thrown here.
  LineReadings wait();

 private:
  void read_parts(std::size_t index);
  void stop();

  ModernOptions options_;
  std::vector<std::thread> threads_;
  // One part for each reader, in the block's order; two sets, so that the
  // readings of one block are used while the next block's are made.
  std::array<std::vector<LineReadingPart>, 2> sets_;
  std::mutex mutex_;
  std::condition_variable started_;
  std::condition_variable done_;
  std::string_view block_;
  std::size_t round_ = 0;    // counts the blocks started
  std::size_t working_ = 0;  // readers not done with the block started last
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace quillmar
