#pragma once

// A sink that writes to another on a thread of its own, one buffer behind
// the caller. For a large input the system's copy of the output into the
// file costs about as much as the layout's own work left on its thread, so
// the two go side by side. The bytes reach the sink in the order written,
// and only from that thread until finish; a failure of the sink is thrown
// from a later write or from finish.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "text/text_sink.h"

namespace quillmar {

class WriteBehind final : public TextSink {
 public:
  // Bytes are handed to the thread `buffer` at a time (at least one).
  WriteBehind(TextSink& output, std::size_t buffer);
  // Waits for the write under way; bytes not yet handed over are dropped,
  // as after a failure nothing more is wanted.
  ~WriteBehind() override;

  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  void write(std::string_view bytes) override;
  // Every byte written has reached the sink when it returns.
  void finish();

 private:
  void hand_over();
  // Waits until the thread has written what it was given; throws its failure.
  void wait_for_thread(std::unique_lock<std::mutex>& lock);
  void write_out();

  TextSink& output_;
  std::size_t buffer_;
  std::string filling_;  // the caller's
  std::string writing_;  // the thread's, while `handed_`
  std::mutex mutex_;
  std::condition_variable changed_;
  bool handed_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last, so that it starts once the rest is made
};

}  // namespace quillmar
