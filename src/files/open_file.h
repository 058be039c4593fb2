// Opening the files of a run by their path on disk.
#pragma once

#include <string>

#include "failure/failure.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace quillmar {

// Opens an existing file for reading; a missing one is never created. A
// missing file fails with code 53, a missing folder on the way with 76, a
// folder with 75. An interrupt while the open waits (a FIFO) ends the run.
// With `opened`, what the system says of the opened file, looked at once.
FileDescriptor open_for_reading(const std::string& path, platform::StatusResult* opened = nullptr);

// The same for a file found in a folder walk, which must still be the
// regular file the walk saw: a link or a special file put in its place since
// fails (a FIFO without waiting for its other end), with code 54.
FileDescriptor open_regular_for_reading(const std::string& path, platform::StatusResult* opened = nullptr);

// An open, waited out: opening a FIFO waits for its other end; Ctrl-C ends
// the wait, any other signal only interrupts it.
platform::OpenResult open_waiting(const std::string& path, platform::OpenPurpose purpose);

// A copy of `fd` of the program's own, closed on exec.
FileDescriptor duplicate_descriptor(int fd, OpenMode mode);

// The code for an open of `path` that failed with `error_number`: a missing
// folder on the way is told apart from a missing file.
[[noreturn]] void fail_open(int error_number, const std::string& path, OpenMode mode);

}  // namespace quillmar
