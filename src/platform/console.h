// The terminal the program runs on: its modes, kept and put back, and what it
// has to be read. Each call is one system call (or the few that make one
// operation), with the system's error number in place of an exception.
#pragma once

#include <cstdint>

namespace quillmar::platform {

// Keeps the modes of the terminal on `fd` in the one copy that the process
// has, for restore_terminal_modes to put back. 0, or the error number.
int save_terminal_modes(int fd);
// Gives the terminal on `fd` the kept modes again, at once. Async-signal-safe,
// for a handler that ends the program. 0, or the error number.
int restore_terminal_modes(int fd) noexcept;

// Makes Ctrl-S and Ctrl-Q reach the program as keys: the terminal driver no
// longer takes them to stop and restart the output or the input. 0 when the
// terminal's modes could be read (the change itself is asked for, not
// checked), or the error number.
int stop_flow_control(int fd);

enum class InputState {
  nothing_yet,  // nothing came before the time ran out
  ready,        // there is something to read
  hung_up,      // the other end is gone, or the descriptor cannot be read any more
};

struct InputWait {
  InputState state = InputState::nothing_yet;
  int error = 0;  // the error number when the wait itself failed
};

// Waits up to `timeout_ms` milliseconds for `fd` to have something to read;
// 0 only looks. An interrupted wait ends early, with the error number.
InputWait wait_for_input(int fd, int timeout_ms);

// A clock that only goes forward, in nanoseconds from a point of its own: as
// fine as the system's tick, and cheap enough to read at every screen change.
std::int64_t coarse_clock_nanoseconds();

}  // namespace quillmar::platform
