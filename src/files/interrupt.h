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

// The temporary file of an output not yet in place, for a signal that ends
// the program to remove; nullptr when there is none. The path must live
// until it is forgotten.
void set_temporary_file(const char* path) noexcept;
// From a signal handler that ends the program: removes that file.
void remove_temporary_file() noexcept;

}  // namespace quillmar
