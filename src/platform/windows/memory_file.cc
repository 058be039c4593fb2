#include "platform/memory_file.h"

#include <windows.h>

#include "platform/windows/descriptor_handle.h"
#include "platform/windows/system_errors.h"
#include "platform/windows/wide_names.h"

namespace quillmar::platform {

// Windows has no file in memory only: a temporary file the system keeps in
// its cache where it can and removes when the last handle closes.
OpenResult open_memory_file(const std::string& label) {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return {-1, last_error_number()};
  wchar_t name[MAX_PATH + 1];
  if (::GetTempFileNameW(folder, wide_of(label.substr(0, 3)).c_str(), 0, name) == 0) {
    return {-1, last_error_number()};
  }
  const HANDLE handle = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const int error = last_error_number();
    ::DeleteFileW(name);
    return {-1, error};
  }
  const int fd = descriptor_of(handle, false);
  if (fd < 0) return {-1, EMFILE};
  return {fd, 0};
}

}  // namespace quillmar::platform
