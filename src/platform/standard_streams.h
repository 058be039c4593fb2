// The three standard streams of the process as the run may use them.
#pragma once

namespace quillmar::platform {

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

// A stream that was closed when the program started is -1 here, so that
// reading or writing it fails as a closed descriptor does.
struct StandardStreams {
  int input = standard_input;
  int output = standard_output;
  int messages = standard_error;
};

// Opens the null device on each of the numbers 0, 1 and 2 that is closed, so
// that no file the run opens takes such a number and gets written as if it
// were standard output, and tells which streams are really there.
StandardStreams claim_standard_streams();

// Whether `fd` is a terminal.
bool is_terminal(int fd);

}  // namespace quillmar::platform

namespace quillmar {
using platform::claim_standard_streams;
using platform::StandardStreams;
}  // namespace quillmar
