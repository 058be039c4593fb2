/*
 * Creates the file with memfd_create, setting close-on-exec in the same call; failure gives -1 and
 * errno.
 */
#include "platform/memory_file.h"

#include <sys/mman.h>

#include <cerrno>

namespace quillmar::platform {

OpenResult open_memory_file(const std::string& label) {
  const int fd = ::memfd_create(label.c_str(), MFD_CLOEXEC);
  if (fd < 0) return {-1, errno};
  return {fd, 0};
}

}  // namespace quillmar::platform
