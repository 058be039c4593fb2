/*
 * Writes the final screen to a descriptor and turns single input bytes into keys, remembering
 * between calls whether the last byte was a carriage return.
 */
#include "console/terminal.h"

#include <cerrno>
#include <string>

#include "files/interrupt.h"
#include "platform/file_io.h"

namespace quillmar {

bool write_final_screen(int fd, const Screen& screen) {
  const std::string text = screen.final_text();
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const platform::IoResult put = platform::write_once(fd, data, left);
    // An interrupted write is repeated unless Ctrl-C was requested; in that case the next test
    // gives up.
    if (put.error == EINTR && !interrupt_requested()) continue;
    if (put.error != 0 || put.count == 0) return false;  // nowhere left to show it
    data += put.count;
    left -= put.count;
  }
  return true;
}

Key ByteKeyDecoder::decode(unsigned char byte) {
  // Read before it is overwritten: 13 10 10 gives enter, ignored, enter, because the second 10
  // follows a 10.
  bool followed_carriage_return = after_carriage_return_;
  after_carriage_return_ = byte == 13;
  switch (byte) {
    case 13: return {KeyKind::enter};
    case 10: return followed_carriage_return ? Key{KeyKind::ignored} : Key{KeyKind::enter};
    case 8:
    case 127: return {KeyKind::backspace};
    case 27: return {KeyKind::escape};
    default:
      if (byte >= 32 && byte <= 126) return {KeyKind::character, static_cast<char>(byte)};
      return {KeyKind::ignored};
  }
}

}  // namespace quillmar
