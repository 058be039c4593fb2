/*
 * Closes a descriptor through the runtime, which closes its handle too.
 */
#include "platform/file_handle.h"

#include <io.h>

#include <cerrno>

namespace quillmar::platform {

int close_descriptor(int fd) { return ::_close(fd) == 0 ? 0 : errno; }

}  // namespace quillmar::platform
