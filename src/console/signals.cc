#include "console/signals.h"

#include <signal.h>

#include <atomic>
#include <csignal>

namespace quillmar {

namespace {

volatile std::sig_atomic_t interrupt_flag = 0;
std::atomic<TerminalRestorer> terminal_restorer{nullptr};

extern "C" void on_interrupt(int) { interrupt_flag = 1; }

extern "C" void on_fatal_signal(int signal_number) {
  if (TerminalRestorer restore = terminal_restorer.load()) restore();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void handle(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_signal_handlers() {
  // No SA_RESTART: a blocked key read returns at once to notice the interrupt.
  handle(SIGINT, on_interrupt, 0);
  for (int fatal : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    handle(fatal, on_fatal_signal, SA_RESETHAND | SA_NODEFER);
  }
}

bool interrupt_requested() { return interrupt_flag != 0; }

void throw_if_interrupted() {
  if (interrupt_flag != 0) throw Interrupted{};
}

void set_terminal_restorer(TerminalRestorer restorer) { terminal_restorer.store(restorer); }

}  // namespace quillmar
