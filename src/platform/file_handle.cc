/*
 * Turns the outcome of close() into 0 or the error number.
 */
#include "platform/file_handle.h"

#include <unistd.h>

#include <cerrno>

namespace quillmar::platform {

int close_descriptor(int fd) { return ::close(fd) == 0 ? 0 : errno; }

}  // namespace quillmar::platform
