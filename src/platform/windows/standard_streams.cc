#include "platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/windows/descriptor_handle.h"

namespace quillmar::platform {

StandardStreams claim_standard_streams() {
  StandardStreams streams;
  int* const numbers[] = {&streams.input, &streams.output, &streams.messages};
  for (int fd = 0; fd < 3; ++fd) {
    if (handle_of(fd) == nullptr) {
      // A number the runtime has no handle for gets the null device, so
      // that no file the run opens takes it.
      const int null = ::_open("NUL", _O_RDWR | _O_BINARY);
      if (null >= 0 && null != fd) {
        ::_dup2(null, fd);
        ::_close(null);
      }
      *numbers[fd] = -1;
    }
    // Bytes as they are: no CR added before LF, no end at Ctrl-Z.
    ::_setmode(fd, _O_BINARY);
  }
  return streams;
}

// The null device is a character device too; only a console has modes.
bool is_terminal(int fd) {
  HANDLE handle = handle_of(fd);
  DWORD modes = 0;
  return handle != nullptr && ::GetFileType(handle) == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &modes) != 0;
}

}  // namespace quillmar::platform
