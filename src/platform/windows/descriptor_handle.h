// The program's descriptors on Windows are those of the C runtime, each
// holding one system handle; the calls here go to the handle itself.
#pragma once

namespace quillmar::platform {

// The system handle of `fd` (a HANDLE), or nullptr for a closed number.
void* handle_of(int fd);

// A descriptor that owns `handle` from now on, read and written as bytes
// only; -1 and the handle closed when the runtime has no number left.
int descriptor_of(void* handle, bool read_only);

}  // namespace quillmar::platform
