#include "console/signals.h"

#include <atomic>

#include "platform/process_events.h"

namespace quillmar {

namespace {

std::atomic<TerminalRestorer> terminal_restorer{nullptr};

// From the handler of a signal that ends the program, before it ends: the
// terminal is put back once, by the first of them.
void before_ending() noexcept {
  if (TerminalRestorer restore = terminal_restorer.exchange(nullptr)) restore();
  remove_temporary_file();
}

}  // namespace

void install_signal_handlers() {
  platform::take_over_process_events(request_interrupt, before_ending);
  platform::ignore_file_size_limit();
}

void set_terminal_restorer(TerminalRestorer restorer) { terminal_restorer.store(restorer); }

}  // namespace quillmar
