/*
 * Hands out one decoded key per byte, reading a new block from the key descriptor when the last
 * one is used up, and shows the screen once, in finish.
 */
#include "console/headless_terminal.h"

#include <cerrno>
#include <string>

#include "console/signals.h"
#include "platform/file_io.h"
#include "platform/standard_streams.h"

namespace quillmar {

Key HeadlessTerminal::read_key(const Screen&) {
  while (!ended_) {
    if (pending_position_ < pending_length_) return decoder_.decode(pending_[pending_position_++]);
    const platform::IoResult got = platform::read_once(key_fd_, pending_.data(), pending_.size());
    if (got.error == EINTR) {
      throw_if_interrupted();
      continue;
    }
    // A read error counts as the end of the input, and ended_ stays set, so later calls return
    // input_ended without reading again.
    if (got.error != 0 || got.count == 0) {
      ended_ = true;
      break;
    }
    pending_length_ = got.count;
    pending_position_ = 0;
  }
  return {KeyKind::input_ended};
}

bool HeadlessTerminal::finish(const Screen& screen) {
  if (screen_withheld_) {
    constexpr std::string_view why = "quillmar: Output File Is The Input File: the screen is not written\n";
    const platform::IoResult put = platform::write_once(platform::standard_error, why.data(), why.size());
    return put.error == 0 && put.count == why.size();
  }
  return write_final_screen(screen_fd_, screen);
}

}  // namespace quillmar
