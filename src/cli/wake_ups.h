// Threads that sleep until a condition on atomics holds, and the threads that
// change those atomics and wake them. std::atomic's own wait and notify are
// not used: where the standard library has no futex to build them on (as on
// Windows), its wait looks at the value and then sleeps on a condition
// without the lock that its notify would need, so that a notify in between
// is missed and the thread may sleep for good. Here a thread sleeps on a
// count of wake-ups through the system's wait on an address, which looks at
// the count and sleeps in one step.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/thread_wake.h"

namespace quillmar {

// A cache line of its own, apart from the atomics that its threads change.
class alignas(64) WakeUps {
 public:
  // Returns once `holds()` is true. `holds` reads atomics that other threads
  // change before they call wake_all.
  template <typename Condition>
  void wait_until(const Condition& holds) {
    for (;;) {
      // A short look again and again first, then a few turns given to
      // other threads, before a sleep: the awaited change mostly comes
      // within microseconds, sooner than a sleeping thread is woken.
      for (int look = 0; look < looks_before_sleep; ++look) {
        if (holds()) return;
        if (look < looks_before_yield) {
          pause();
        } else {
          std::this_thread::yield();
        }
      }
      const std::uint32_t seen = wake_ups_.load(std::memory_order_acquire);
      sleeping_.fetch_add(1, std::memory_order_relaxed);
      // Either this thread sees the change, or its waker sees it counted
      // and moves the count on, which ends or prevents the sleep.
      std::atomic_thread_fence(std::memory_order_seq_cst);
      if (holds()) {
        sleeping_.fetch_sub(1, std::memory_order_relaxed);
        return;
      }
      platform::sleep_while_word_is(wake_ups_, seen);
      sleeping_.fetch_sub(1, std::memory_order_relaxed);
    }
  }

  // After a change that a sleeping thread may wait for.
  void wake_all() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (sleeping_.load(std::memory_order_relaxed) == 0) return;
    wake_ups_.fetch_add(1, std::memory_order_release);
    platform::wake_all_on_word(wake_ups_);
  }

 private:
  static constexpr int looks_before_yield = 12;
  static constexpr int looks_before_sleep = 16;

  static void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }

  std::atomic<std::uint32_t> wake_ups_{0};
  std::atomic<std::uint32_t> sleeping_{0};
};

}  // namespace quillmar
