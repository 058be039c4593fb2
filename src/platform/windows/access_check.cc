#include "platform/access_check.h"

#include <windows.h>

#include <cerrno>

#include "platform/windows/system_errors.h"
#include "platform/windows/wide_names.h"

namespace quillmar::platform {

// The read-only attribute is what Windows users set to keep a file; the
// access lists are left to the replacement itself, which fails where they refuse.
int check_write_access(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(wide_of(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return last_error_number();
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? EACCES : 0;
}

}  // namespace quillmar::platform
