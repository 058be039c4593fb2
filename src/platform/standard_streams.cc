#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quillmar::platform {

static_assert(standard_input == STDIN_FILENO && standard_output == STDOUT_FILENO && standard_error == STDERR_FILENO);

StandardStreams claim_standard_streams() {
  StandardStreams streams;
  int* const numbers[] = {&streams.input, &streams.output, &streams.messages};
  for (int fd = 0; fd < 3; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the closed one: those below it are open.
    const int null = ::open("/dev/null", O_RDWR);
    if (null != fd && null >= 0) ::close(null);
    *numbers[fd] = -1;
  }
  return streams;
}

bool is_terminal(int fd) { return ::isatty(fd) != 0; }

}  // namespace quillmar::platform
