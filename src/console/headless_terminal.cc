#include "console/headless_terminal.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/signals.h"

namespace quillmar {

Key HeadlessTerminal::read_key(const Screen&) {
  while (!ended_) {
    if (pending_position_ < pending_length_) return decoder_.decode(pending_[pending_position_++]);
    ssize_t got = ::read(key_fd_, pending_.data(), pending_.size());
    if (got < 0 && errno == EINTR) {
      throw_if_interrupted();
      continue;
    }
    if (got <= 0) {
      ended_ = true;
      break;
    }
    pending_length_ = static_cast<std::size_t>(got);
    pending_position_ = 0;
  }
  return {KeyKind::input_ended};
}

bool HeadlessTerminal::finish(const Screen& screen) {
  if (screen_withheld_) {
    constexpr std::string_view why = "quillmar: Output File Is The Input File: the screen is not written\n";
    return ::write(STDERR_FILENO, why.data(), why.size()) == static_cast<ssize_t>(why.size());
  }
  return write_final_screen(screen_fd_, screen);
}

}  // namespace quillmar
