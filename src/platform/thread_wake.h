// Sleeping until a 32-bit word changes, and waking the threads that sleep on
// it, by the system's own wait on an address (a futex on Linux,
// WaitOnAddress on Windows): it looks at the word and sleeps in one step, so
// that no wake-up is lost between the look and the sleep.
#pragma once

#include <atomic>
#include <cstdint>

namespace quillmar::platform {

// Sleeps while `word` holds `expected`; it may also return sooner.
void sleep_while_word_is(const std::atomic<std::uint32_t>& word, std::uint32_t expected) noexcept;

// Wakes every thread that sleeps on `word`.
void wake_all_on_word(std::atomic<std::uint32_t>& word) noexcept;

}  // namespace quillmar::platform
