#include "platform/paths.h"

#include <algorithm>

#include "platform/file_uris.h"

namespace quillmar::platform {

namespace {

constexpr std::string_view long_prefix = "\\\\?\\";

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool starts_with_drive(std::string_view path) { return path.size() >= 2 && is_letter(path[0]) && path[1] == ':'; }

// The end of the part after "\\" that names a server and its share, with
// the separator after it, or the whole text when nothing follows.
std::size_t end_of_share(std::string_view path, std::size_t from) {
  const std::size_t server_end = path.find_first_of(path_separators, from);
  if (server_end == std::string_view::npos) return path.size();
  const std::size_t share_end = path.find_first_of(path_separators, server_end + 1);
  return share_end == std::string_view::npos ? path.size() : share_end + 1;
}

// How many bytes of `path` its root takes: "C:\" (3), "C:" (2, the current
// folder of drive C), "\" (1), "\\server\share\", "\\?\C:\"; 0 for a
// path from the current folder.
std::size_t root_length(std::string_view path) {
  if (path.substr(0, long_prefix.size()) == long_prefix) {
    const std::string_view rest = path.substr(long_prefix.size());
    if (starts_with_drive(rest)) return long_prefix.size() + (rest.size() > 2 && is_separator(rest[2]) ? 3 : 2);
    if (rest.substr(0, 4) == "UNC\\") return end_of_share(path, long_prefix.size() + 4);
    return end_of_share(path, long_prefix.size());
  }
  if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) return end_of_share(path, 2);
  if (starts_with_drive(path)) return path.size() > 2 && is_separator(path[2]) ? 3 : 2;
  if (!path.empty() && is_separator(path[0])) return 1;
  return 0;
}

}  // namespace

bool is_rooted(std::string_view path) {
  const std::size_t root = root_length(path);
  // "C:name" goes on from the current folder of drive C.
  return root > 0 && !(root == 2 && starts_with_drive(path));
}

std::string folder_of(std::string_view path) {
  const std::size_t root = root_length(path);
  const std::size_t separator = path.find_last_of(path_separators);
  if (separator == std::string_view::npos || separator < root) {
    return root > 0 ? std::string(path.substr(0, root)) : std::string(".");
  }
  return std::string(path.substr(0, separator));
}

std::string joined_path(std::string_view folder, std::string_view name) {
  std::string path(folder);
  const bool drive_only = folder.size() == 2 && starts_with_drive(folder);
  if (!folder.empty() && !is_separator(folder.back()) && !drive_only) path.push_back(path_separator);
  path.append(name);
  return path;
}

std::string path_of_file_uri(std::string_view uri) {
  const std::optional<FileUriParts> parts = file_uri_parts(uri);
  if (!parts) return {};
  std::string path = percent_decoded(parts->path);
  // file:///C:/x names C:\x; file://server/share/x names \\server\share\x.
  if (path.size() >= 3 && path[0] == '/' && starts_with_drive(std::string_view(path).substr(1))) path.erase(0, 1);
  if (!is_local_host(parts->host)) path = "\\\\" + percent_decoded(parts->host) + path;
  for (char& c : path) {
    if (c == '/') c = path_separator;
  }
  return path;
}

std::string file_uri_of_path(std::string_view path) {
  if (!is_rooted(path)) return {};
  // \\?\C:\x is C:\x, and \\?\UNC\server\share is \\server\share.
  std::string plain(path);
  if (path.substr(0, long_prefix.size()) == long_prefix) {
    plain = std::string(path.substr(long_prefix.size()));
    if (plain.substr(0, 4) == "UNC\\") plain = "\\\\" + plain.substr(4);
  }
  std::string uri(file_scheme);
  std::string_view rest = plain;
  if (rest.size() >= 2 && is_separator(rest[0]) && is_separator(rest[1])) {
    // A UNC name: its server is the URI's host.
    rest.remove_prefix(2);
    const std::size_t server_end = rest.find_first_of(path_separators);
    uri.append(rest.substr(0, server_end));
    rest = server_end == std::string_view::npos ? std::string_view() : rest.substr(server_end);
  } else if (starts_with_drive(rest)) {
    uri.push_back('/');
  }
  // A URI's separator is "/", which the escapes keep.
  std::string forward(rest);
  std::replace(forward.begin(), forward.end(), '\\', '/');
  return uri + percent_escaped(forward);
}

}  // namespace quillmar::platform
