#include "cli/quoted_name.h"

#include "platform/paths.h"
#include "text/utf8_sequence.h"

namespace quillmar {

namespace {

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
      if (const std::size_t length = utf8_sequence_length(name.substr(at))) {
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
