#include "platform/thread_wake.h"

#include <thread>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#endif

namespace quillmar::platform {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

#if defined(__linux__)

void sleep_while_word_is(const std::atomic<std::uint32_t>& word, std::uint32_t expected) noexcept {
  // The system reads the word itself: an atomic of 32 bits is the word.
  ::syscall(SYS_futex, reinterpret_cast<const std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr,
            0);
}

void wake_all_on_word(std::atomic<std::uint32_t>& word) noexcept {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

#else

// Where the system has no wait on an address (the browser build, which runs
// one thread), a turn given to other threads: the caller looks again.
void sleep_while_word_is(const std::atomic<std::uint32_t>&, std::uint32_t) noexcept { std::this_thread::yield(); }

void wake_all_on_word(std::atomic<std::uint32_t>&) noexcept {}

#endif

}  // namespace quillmar::platform
