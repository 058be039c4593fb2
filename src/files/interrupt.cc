#include "files/interrupt.h"

#include <atomic>
#include <csignal>

#include "platform/file_system.h"

namespace quillmar {

namespace {
volatile std::sig_atomic_t interrupt_flag = 0;
std::atomic<const char*> temporary_file{nullptr};
}  // namespace

void request_interrupt() noexcept { interrupt_flag = 1; }

bool interrupt_requested() { return interrupt_flag != 0; }

void throw_if_interrupted() {
  if (interrupt_flag != 0) throw Interrupted{};
}

void set_temporary_file(const char* path) noexcept { temporary_file.store(path); }

void remove_temporary_file() noexcept {
  if (const char* path = temporary_file.exchange(nullptr)) platform::remove_name(path);
}

}  // namespace quillmar
