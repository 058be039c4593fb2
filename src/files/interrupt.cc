#include "files/interrupt.h"

#include <atomic>

#include "platform/file_system.h"

namespace quillmar {

namespace {
// Set inside a signal handler, where only a lock-free atomic is safe. It
// orders nothing else, so relaxed loads and stores are enough: the flag is
// read at every line.
std::atomic<bool> interrupt_flag{false};
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<const char*> temporary_file{nullptr};
}  // namespace

void request_interrupt() noexcept { interrupt_flag.store(true, std::memory_order_relaxed); }

bool interrupt_requested() { return interrupt_flag.load(std::memory_order_relaxed); }

void throw_if_interrupted() {
  if (interrupt_flag.load(std::memory_order_relaxed)) throw Interrupted{};
}

void set_temporary_file(const char* path) noexcept { temporary_file.store(path); }

void remove_temporary_file() noexcept {
  if (const char* path = temporary_file.exchange(nullptr)) platform::remove_name(path);
}

}  // namespace quillmar
