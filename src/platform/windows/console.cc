/*
 * Keeps and restores the console's input modes, waits for input and reads a coarse clock. Saving
 * must come before restoring, which otherwise does nothing; the two share the saved state below.
 * Waiting depends on what kind of file the handle is.
 */
#include "platform/console.h"

#include <windows.h>

#include <cerrno>

#include "platform/windows/descriptor_handle.h"
#include "platform/windows/system_errors.h"

namespace quillmar::platform {

namespace {

// The console's input modes, kept once for the process as on POSIX.
DWORD saved_modes = 0;
bool modes_saved = false;
HANDLE saved_console = nullptr;

constexpr DWORD pipe_poll_ms = 10;

}  // namespace

int save_terminal_modes(int fd) {
  HANDLE console = handle_of(fd);
  if (console == nullptr) return EBADF;
  if (!::GetConsoleMode(console, &saved_modes)) return last_error_number();
  saved_console = console;
  // Set last, so a failed save leaves nothing for restore_terminal_modes to apply.
  modes_saved = true;
  return 0;
}

// The descriptor is ignored: the modes go back to the console handle they were read from.
int restore_terminal_modes(int) noexcept {
  if (!modes_saved) return 0;
  return ::SetConsoleMode(saved_console, saved_modes) ? 0 : last_error_number();
}

// The console gives Ctrl-S and Ctrl-Q to the program as keys already.
int stop_flow_control(int fd) {
  DWORD modes = 0;
  // The modes are read only to learn whether the descriptor is a console; nothing is changed.
  return ::GetConsoleMode(handle_of(fd), &modes) ? 0 : last_error_number();
}

InputWait wait_for_input(int fd, int timeout_ms) {
  HANDLE input = handle_of(fd);
  if (input == nullptr) return {InputState::hung_up, 0};
  switch (::GetFileType(input)) {
    case FILE_TYPE_PIPE: {
      // A pipe cannot be waited on: it is looked at every few milliseconds.
      for (int waited = 0;; waited += static_cast<int>(pipe_poll_ms)) {
        DWORD available = 0;
        // Without a buffer this only counts the waiting bytes and takes none from the pipe.
        if (!::PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) {
          const DWORD error = ::GetLastError();
          if (error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) return {InputState::hung_up, 0};
          return {InputState::nothing_yet, error_number_of(error)};
        }
        if (available > 0) return {InputState::ready, 0};
        // Checked after the look, so a timeout of 0 still looks once; 25 looks at 0, 10, 20 and 30
        // before giving up.
        if (waited >= timeout_ms) return {InputState::nothing_yet, 0};
        ::Sleep(pipe_poll_ms);
      }
    }
    case FILE_TYPE_CHAR: {
      const DWORD waited = ::WaitForSingleObject(input, timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms));
      if (waited == WAIT_OBJECT_0) return {InputState::ready, 0};
      if (waited == WAIT_TIMEOUT) return {InputState::nothing_yet, 0};
      return {InputState::hung_up, 0};
    }
    // A disk file has no writer to wait for: a read returns data or the end at once.
    case FILE_TYPE_DISK: return {InputState::ready, 0};
    default: return {InputState::hung_up, 0};
  }
}

// Milliseconds since the system started, scaled to nanoseconds; the value moves in steps of
// several milliseconds.
std::int64_t coarse_clock_nanoseconds() { return static_cast<std::int64_t>(::GetTickCount64()) * 1'000'000; }

}  // namespace quillmar::platform
