#include "platform/process_events.h"

#include <windows.h>

#include <atomic>

namespace quillmar::platform {

namespace {

std::atomic<EventAction> interrupt_action{nullptr};
std::atomic<EventAction> ending_action{nullptr};
std::atomic<bool> ended{false};

// The console calls this on a thread of its own. Ctrl-C and Ctrl-Break
// interrupt the run, which ends as on POSIX; the console's closing, the
// user's logoff and the system's shutdown end the process once the action
// has put the console back and removed any temporary.
BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      if (EventAction action = interrupt_action.load()) action();
      return TRUE;
    default:
      if (EventAction action = ending_action.load(); action != nullptr && !ended.exchange(true)) action();
      // The next handler, the system's own, ends the process.
      return FALSE;
  }
}

}  // namespace

void take_over_process_events(EventAction on_interrupt_action, EventAction before_ending) {
  interrupt_action.store(on_interrupt_action);
  ending_action.store(before_ending);
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
}

// Windows has no file size signal: a write past a limit fails by itself.
void ignore_file_size_limit() {}

// A write to a pipe nobody reads fails with an error on Windows, never with a signal.
void ignore_broken_pipe() {}

}  // namespace quillmar::platform
