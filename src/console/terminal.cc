#include "console/terminal.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "files/interrupt.h"

namespace quillmar {

bool write_final_screen(int fd, const Screen& screen) {
  const std::string text = screen.final_text();
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t put = ::write(fd, data, left);
    if (put < 0 && errno == EINTR && !interrupt_requested()) continue;
    if (put <= 0) return false;  // nowhere left to show it
    data += put;
    left -= static_cast<std::size_t>(put);
  }
  return true;
}

Key ByteKeyDecoder::decode(unsigned char byte) {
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
