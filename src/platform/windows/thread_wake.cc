#include "platform/thread_wake.h"

#include <windows.h>

namespace quillmar::platform {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

void sleep_while_word_is(const std::atomic<std::uint32_t>& word, std::uint32_t expected) noexcept {
  // The system reads the word itself: an atomic of 32 bits is the word.
  ::WaitOnAddress(const_cast<std::atomic<std::uint32_t>*>(&word), &expected, sizeof expected, INFINITE);
}

void wake_all_on_word(std::atomic<std::uint32_t>& word) noexcept { ::WakeByAddressAll(&word); }

}  // namespace quillmar::platform
