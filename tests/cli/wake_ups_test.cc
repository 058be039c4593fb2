// Threads handing a count back and forth through WakeUps: a wake-up lost
// between a thread's last look and its sleep leaves both threads asleep, and
// the test runs into its time limit instead of passing.

#include "cli/wake_ups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace quillmar {
namespace {

TEST(WakeUps, TwoThreadsTakeTurnsWithoutAWakeUpLost) {
  constexpr std::uint32_t turns = 20000;
  std::atomic<std::uint32_t> count{0};
  WakeUps odd_turn;
  WakeUps even_turn;
  std::thread odd([&] {
    for (std::uint32_t n = 1; n < turns; n += 2) {
      odd_turn.wait_until([&] { return count.load(std::memory_order_acquire) == n; });
      count.store(n + 1, std::memory_order_release);
      even_turn.wake_all();
    }
  });
  for (std::uint32_t n = 0; n < turns; n += 2) {
    even_turn.wait_until([&] { return count.load(std::memory_order_acquire) == n; });
    count.store(n + 1, std::memory_order_release);
    odd_turn.wake_all();
  }
  odd.join();
  EXPECT_EQ(count.load(), turns);
}

TEST(WakeUps, OneWakeReleasesEveryWaitingThread) {
  for (int round = 0; round < 200; ++round) {
    std::atomic<bool> open{false};
    std::atomic<int> through{0};
    WakeUps gate;
    std::vector<std::thread> waiting;
    for (int i = 0; i < 8; ++i) {
      waiting.emplace_back([&] {
        gate.wait_until([&] { return open.load(std::memory_order_acquire); });
        through.fetch_add(1);
      });
    }
    open.store(true, std::memory_order_release);
    gate.wake_all();
    for (std::thread& thread : waiting) thread.join();
    EXPECT_EQ(through.load(), 8);
  }
}

}  // namespace
}  // namespace quillmar
