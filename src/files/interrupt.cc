#include "files/interrupt.h"

#include <csignal>

namespace quillmar {

namespace {
volatile std::sig_atomic_t interrupt_flag = 0;
}  // namespace

void request_interrupt() noexcept { interrupt_flag = 1; }

bool interrupt_requested() { return interrupt_flag != 0; }

void throw_if_interrupted() {
  if (interrupt_flag != 0) throw Interrupted{};
}

}  // namespace quillmar
