/*
 * Converts between C runtime descriptors and system handles.
 */
#include "platform/windows/descriptor_handle.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>

namespace quillmar::platform {

void* handle_of(int fd) {
  if (fd < 0) return nullptr;
  const intptr_t handle = ::_get_osfhandle(fd);
  // The runtime gives -1 for a bad descriptor and -2 for a standard stream with no handle behind
  // it.
  if (handle == -1 || handle == -2) return nullptr;
  return reinterpret_cast<void*>(handle);
}

int descriptor_of(void* handle, bool read_only) {
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | (read_only ? _O_RDONLY : 0));
  // Closed here on failure too, so the caller must never close the handle itself.
  if (fd < 0) ::CloseHandle(handle);
  return fd;
}

}  // namespace quillmar::platform
