// What the system tells a process by its signals: Ctrl-C, a hang-up, a broken
// pipe, a fault, and every other signal whose default action ends the process.
// Here is how the program takes them over; what it does on each is the
// caller's.
#pragma once

namespace quillmar::platform {

// Runs inside a signal handler: it may only use async-signal-safe calls.
using EventAction = void (*)() noexcept;

// Ctrl-C (SIGINT) calls `on_interrupt` and the program goes on; as nothing is
// restarted, a blocked read, write or open returns at once with EINTR.
// Every other signal whose default action ends the process but SIGXFSZ (see
// below) and SIGKILL calls `before_ending` and then takes the course it had
// before: its default, or a sanitizer's report. A fault raised by the
// instruction that runs comes again when the handler returns; any other
// signal is sent again. A second such signal waits until the handler of the
// first has called `before_ending`. A signal that whoever started the program
// ignores (nohup) stays ignored and calls nothing.
void take_over_process_events(EventAction on_interrupt, EventAction before_ending);

// A write past the file size limit fails with EFBIG instead of ending the process.
void ignore_file_size_limit();

// A write to a pipe or socket that nobody reads any more fails with EPIPE
// instead of ending the process.
void ignore_broken_pipe();

}  // namespace quillmar::platform
