#include "platform/process_events.h"

#include <signal.h>

#include <atomic>

namespace quillmar::platform {

namespace {

std::atomic<EventAction> interrupt_action{nullptr};
std::atomic<EventAction> ending_action{nullptr};
// Read inside the handlers: only a lock-free atomic is safe there.
static_assert(std::atomic<EventAction>::is_always_lock_free);

// The signals raised by the instruction that runs: returning from the
// handler runs it again, and it faults again, now to the earlier action.
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Every other signal whose default action ends the process, but SIGINT
// (its own action), SIGXFSZ (ignored) and SIGKILL (cannot be caught); the
// real-time signals are added at run time.
constexpr int ending_signals[] = {SIGHUP,  SIGQUIT,   SIGTRAP, SIGABRT,   SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                                  SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// What each handled signal did before: its default, or a sanitizer's report.
struct sigaction previous_actions[NSIG];

bool is_fault_signal(int signal_number) {
  for (int fault : fault_signals) {
    if (fault == signal_number) return true;
  }
  return false;
}

extern "C" void on_interrupt(int) {
  if (EventAction action = interrupt_action.load()) action();
}

extern "C" void on_ending_signal(int signal_number, siginfo_t* info, void*) {
  if (EventAction action = ending_action.load()) action();
  ::sigaction(signal_number, &previous_actions[signal_number], nullptr);
  // A fault that its instruction raised (si_code above 0) comes again when
  // the instruction runs again, with its real context. Anything else was
  // sent, by a process or by the kernel (SI_KERNEL: Ctrl-\, a hang-up), and
  // is sent again; it is unblocked here, as the handler's mask holds it.
  const bool raised_by_instruction =
      is_fault_signal(signal_number) && info != nullptr && info->si_code > 0 && info->si_code != SI_KERNEL;
  if (raised_by_instruction) return;
  ::raise(signal_number);
  sigset_t this_one;
  sigemptyset(&this_one);
  sigaddset(&this_one, signal_number);
  ::pthread_sigmask(SIG_UNBLOCK, &this_one, nullptr);
}

// Takes over `signal_number` with `action`, unless whoever started us ignores it.
void take_over(int signal_number, const struct sigaction& action) {
  struct sigaction& previous = previous_actions[signal_number];
  if (::sigaction(signal_number, nullptr, &previous) != 0) return;
  if (previous.sa_handler == SIG_IGN) return;
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void take_over_process_events(EventAction on_interrupt_action, EventAction before_ending) {
  interrupt_action.store(on_interrupt_action);
  ending_action.store(before_ending);

  // No SA_RESTART: a blocked read, write or open returns at once with EINTR
  // to notice the interrupt.
  struct sigaction interrupt {};
  interrupt.sa_handler = on_interrupt;
  sigemptyset(&interrupt.sa_mask);
  take_over(SIGINT, interrupt);

  // A second ending signal waits until the first has called its action.
  struct sigaction ending {};
  ending.sa_sigaction = on_ending_signal;
  sigemptyset(&ending.sa_mask);
  for (int signal_number : ending_signals) sigaddset(&ending.sa_mask, signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    sigaddset(&ending.sa_mask, signal_number);
  }
  ending.sa_flags = SA_SIGINFO | SA_NODEFER;
  for (int signal_number : fault_signals) take_over(signal_number, ending);
  for (int signal_number : ending_signals) take_over(signal_number, ending);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    take_over(signal_number, ending);
  }
}

void ignore_file_size_limit() { ::signal(SIGXFSZ, SIG_IGN); }

void ignore_broken_pipe() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace quillmar::platform
