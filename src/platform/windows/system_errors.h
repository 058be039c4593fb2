// The error numbers of the C library for the error codes of Windows, so that
// the callers above the platform read one set of numbers on every system.
#pragma once

namespace quillmar::platform {

// `error` is a Windows error code (a DWORD).
int error_number_of(unsigned long error);
// The same for the calling thread's last error.
int last_error_number();

}  // namespace quillmar::platform
