/*
 * Asks the kernel with the effective ids, where plain access() would use the real ones.
 */
#include "platform/access_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quillmar::platform {

int check_write_access(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

}  // namespace quillmar::platform
