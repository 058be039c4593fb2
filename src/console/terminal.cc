#include "console/terminal.h"

namespace quillmar {

Key ByteKeyDecoder::decode(unsigned char byte) {
  bool followed_carriage_return = after_carriage_return_;
  after_carriage_return_ = byte == 13;
  switch (byte) {
    case 13:
      return {KeyKind::enter};
    case 10:
      return followed_carriage_return ? Key{KeyKind::ignored} : Key{KeyKind::enter};
    case 8:
    case 127:
      return {KeyKind::backspace};
    case 27:
      return {KeyKind::escape};
    default:
      if (byte >= 32 && byte <= 126) return {KeyKind::character, static_cast<char>(byte)};
      return {KeyKind::ignored};
  }
}

}  // namespace quillmar
