#include "platform/paths.h"

namespace quillmar::platform {

namespace {

constexpr std::string_view file_scheme = "file://";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_kept_in_uri(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == path_separator;
}

}  // namespace

bool is_rooted(std::string_view path) { return !path.empty() && path.front() == path_separator; }

std::string folder_of(std::string_view path) {
  const std::size_t separator = path.find_last_of(path_separator);
  if (separator == std::string_view::npos) return ".";
  return separator == 0 ? std::string(1, path_separator) : std::string(path.substr(0, separator));
}

std::string joined_path(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!folder.empty() && folder.back() != path_separator) path.push_back(path_separator);
  path.append(name);
  return path;
}

std::string path_of_file_uri(std::string_view uri) {
  if (uri.substr(0, file_scheme.size()) != file_scheme) return {};
  uri.remove_prefix(file_scheme.size());
  // file://host/path: only the local host's files are paths here.
  const std::size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return {};
  const std::string_view host = uri.substr(0, slash);
  if (!host.empty() && host != "localhost") return {};
  uri.remove_prefix(slash);
  std::string path;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() && hex_value(uri[i + 1]) >= 0 && hex_value(uri[i + 2]) >= 0) {
      path.push_back(static_cast<char>(hex_value(uri[i + 1]) * 16 + hex_value(uri[i + 2])));
      i += 2;
    } else {
      path.push_back(uri[i]);
    }
  }
  return path;
}

std::string file_uri_of_path(std::string_view path) {
  if (!is_rooted(path)) return {};
  static constexpr char hex_digits[] = "0123456789ABCDEF";
  std::string uri(file_scheme);
  for (const char c : path) {
    if (is_kept_in_uri(c)) {
      uri.push_back(c);
    } else {
      const auto byte = static_cast<unsigned char>(c);
      uri.push_back('%');
      uri.push_back(hex_digits[byte >> 4]);
      uri.push_back(hex_digits[byte & 0x0f]);
    }
  }
  return uri;
}

}  // namespace quillmar::platform
