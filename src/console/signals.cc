#include "console/signals.h"

#include <signal.h>

#include <atomic>
#include <csignal>

namespace quillmar {

namespace {

volatile std::sig_atomic_t interrupt_flag = 0;
std::atomic<TerminalRestorer> terminal_restorer{nullptr};

constexpr int fatal_signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// What each fatal signal did before: its default, or a sanitizer's report.
struct sigaction previous_actions[NSIG];

extern "C" void on_interrupt(int) { interrupt_flag = 1; }

extern "C" void on_fatal_signal(int signal_number, siginfo_t* info, void*) {
  if (TerminalRestorer restore = terminal_restorer.exchange(nullptr)) restore();
  ::sigaction(signal_number, &previous_actions[signal_number], nullptr);
  // A fault comes again when its instruction runs again, now to the earlier
  // action with its real context; a signal that was sent is sent again.
  if (info == nullptr || info->si_code <= 0) ::raise(signal_number);
}

}  // namespace

void install_signal_handlers() {
  // No SA_RESTART: a blocked key read returns at once to notice the interrupt.
  // A signal that whoever started us ignores (nohup, a background job) stays ignored.
  struct sigaction interrupt {};
  if (::sigaction(SIGINT, nullptr, &interrupt) == 0 && interrupt.sa_handler != SIG_IGN) {
    interrupt = {};
    interrupt.sa_handler = on_interrupt;
    sigemptyset(&interrupt.sa_mask);
    ::sigaction(SIGINT, &interrupt, nullptr);
  }

  struct sigaction fatal {};
  fatal.sa_sigaction = on_fatal_signal;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_SIGINFO | SA_NODEFER;
  for (int signal_number : fatal_signals) {
    struct sigaction& previous = previous_actions[signal_number];
    if (::sigaction(signal_number, nullptr, &previous) != 0) continue;
    if (previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal_number, &fatal, nullptr);
  }
}

bool interrupt_requested() { return interrupt_flag != 0; }

void throw_if_interrupted() {
  if (interrupt_flag != 0) throw Interrupted{};
}

void set_terminal_restorer(TerminalRestorer restorer) { terminal_restorer.store(restorer); }

}  // namespace quillmar
