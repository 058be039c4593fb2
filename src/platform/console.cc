#include "platform/console.h"

#include <poll.h>
#include <termios.h>
#include <time.h>

#include <cerrno>

namespace quillmar::platform {

namespace {

// The process runs on one terminal; the copy is static so that a signal
// handler can reach it without anything being made there.
struct termios saved_modes;

}  // namespace

int save_terminal_modes(int fd) { return ::tcgetattr(fd, &saved_modes) == 0 ? 0 : errno; }

int restore_terminal_modes(int fd) noexcept { return ::tcsetattr(fd, TCSANOW, &saved_modes) == 0 ? 0 : errno; }

int stop_flow_control(int fd) {
  struct termios modes;
  if (::tcgetattr(fd, &modes) != 0) return errno;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  // A terminal that refuses the change keeps its flow control; the caller
  // goes on as before, so only the reading of the modes is told.
  ::tcsetattr(fd, TCSANOW, &modes);
  return 0;
}

InputWait wait_for_input(int fd, int timeout_ms) {
  pollfd input{fd, POLLIN, 0};
  const int ready = ::poll(&input, 1, timeout_ms);
  if (ready < 0) return {InputState::nothing_yet, errno};
  if (ready == 0) return {InputState::nothing_yet, 0};
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return {InputState::hung_up, 0};
  return {InputState::ready, 0};
}

std::int64_t coarse_clock_nanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(now.tv_nsec);
}

}  // namespace quillmar::platform
