/*
 * Splits file URIs into host and path and converts percent escapes both ways. Splitting leaves the
 * escapes in place, so a caller decodes the path afterwards.
 */
#include "platform/file_uris.h"

namespace quillmar::platform {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_kept_in_uri(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

}  // namespace

std::optional<FileUriParts> file_uri_parts(std::string_view uri) {
  if (uri.substr(0, file_scheme.size()) != file_scheme) return std::nullopt;
  uri.remove_prefix(file_scheme.size());
  const std::size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  return FileUriParts{uri.substr(0, slash), uri.substr(slash)};
}

bool is_local_host(std::string_view host) { return host.empty() || host == "localhost"; }

std::string percent_decoded(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The length is checked before the digits are read, so "%4" at the end stays as it is, while
    // "%41" becomes 4 * 16 + 1 = 65, "A".
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      i += 2;
    } else {
      bytes.push_back(text[i]);
    }
  }
  return bytes;
}

std::string percent_escaped(std::string_view bytes) {
  static constexpr char hex_digits[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : bytes) {
    if (is_kept_in_uri(c)) {
      text.push_back(c);
    } else {
      // A plain char may be negative, which would index outside the digits; as unsigned, byte 0xC3
      // gives 12 and 3, written "%C3".
      const auto byte = static_cast<unsigned char>(c);
      text.push_back('%');
      text.push_back(hex_digits[byte >> 4]);
      text.push_back(hex_digits[byte & 0x0f]);
    }
  }
  return text;
}

}  // namespace quillmar::platform
