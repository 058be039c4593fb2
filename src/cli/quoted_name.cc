#include "cli/quoted_name.h"

#include "platform/paths.h"

namespace quillmar {

namespace {

// The length of the UTF-8 sequence at the start of `text`, or 0 when its
// bytes are not one (a stray continuation byte, an overlong form, a
// surrogate, past U+10FFFF, or cut short).
std::size_t utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  std::size_t length;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (first >= 0xc2 && first <= 0xdf) {
    length = 2;
  } else if (first >= 0xe0 && first <= 0xef) {
    length = 3;
    if (first == 0xe0) low = 0xa0;
    if (first == 0xed) high = 0x9f;
  } else if (first >= 0xf0 && first <= 0xf4) {
    length = 4;
    if (first == 0xf0) low = 0x90;
    if (first == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  }
  return length;
}

// The escape of a byte that cannot stand in a quoted name as it is, or
// nothing for one that can.
std::string escape_of(unsigned char byte) {
  switch (byte) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\v': return "\\v";
    case '\f': return "\\f";
    case '\r': return "\\r";
    default: break;
  }
  if (byte >= 0x20 && byte < 0x7f) return {};
  return {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
          static_cast<char>('0' + (byte & 7))};
}

}  // namespace

std::string quoted_name(std::string_view name) {
  std::string quoted = "\"";
  bool needed = false;
  for (std::size_t at = 0; at < name.size();) {
    const auto byte = static_cast<unsigned char>(name[at]);
    if (byte >= 0x80) {
      if (const std::size_t length = utf8_length(name.substr(at))) {
        quoted.append(name.substr(at, length));
        at += length;
        continue;
      }
    }
    const std::string escape = escape_of(byte);
    if (escape.empty()) {
      quoted.push_back(static_cast<char>(byte));
    } else {
      quoted.append(escape);
      // The backslashes of a Windows path are its separators: they are
      // escaped only in a name quoted for another byte.
      if (byte != static_cast<unsigned char>(platform::path_separator)) needed = true;
    }
    ++at;
  }
  if (!needed) return std::string(name);
  return quoted + "\"";
}

}  // namespace quillmar
