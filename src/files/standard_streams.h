// The three standard streams of the process as the run may use them.
#pragma once

#include <unistd.h>

namespace quillmar {

// A stream that was closed when the program started is -1 here, so that
// reading or writing it fails as a closed descriptor does.
struct StandardStreams {
  int input = STDIN_FILENO;
  int output = STDOUT_FILENO;
  int messages = STDERR_FILENO;
};

// Opens /dev/null on each of the numbers 0, 1 and 2 that is closed, so that
// no file the run opens takes such a number and gets written as if it were
// standard output, and tells which streams are really there.
StandardStreams claim_standard_streams();

}  // namespace quillmar
