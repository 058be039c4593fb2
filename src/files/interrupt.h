// Ctrl-C as the files and the line loop see it: a request that the signal
// handler records and the run reads between lines, between keys and
// wherever a blocking call returns early, so that it never lands inside a write.
#pragma once

namespace quillmar {

// Thrown where an interrupt is noticed; the top of the program ends with 130.
struct Interrupted {};

inline constexpr int interrupted_exit_status = 130;

// Called from the signal handler only: async-signal-safe.
void request_interrupt() noexcept;
bool interrupt_requested();
void throw_if_interrupted();

}  // namespace quillmar
