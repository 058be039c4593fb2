/*
 * Handles POSIX paths purely as text, leaving the splitting and escaping of URIs to file_uris.cc.
 * An empty string is the answer for a URI or path that cannot be converted.
 */
#include "platform/paths.h"

#include "platform/file_uris.h"

namespace quillmar::platform {

bool is_rooted(std::string_view path) { return !path.empty() && path.front() == path_separator; }

std::string folder_of(std::string_view path) {
  const std::size_t separator = path.find_last_of(path_separator);
  if (separator == std::string_view::npos) return ".";
  // "/a" has its separator at 0 and gives "/", as cutting there would leave nothing; "a/b" gives
  // "a".
  return separator == 0 ? std::string(1, path_separator) : std::string(path.substr(0, separator));
}

std::string joined_path(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!folder.empty() && folder.back() != path_separator) path.push_back(path_separator);
  path.append(name);
  return path;
}

std::string path_of_file_uri(std::string_view uri) {
  const std::optional<FileUriParts> parts = file_uri_parts(uri);
  // Only the local host's files are paths here.
  if (!parts || !is_local_host(parts->host)) return {};
  // Decoded only after the split, so an escaped "/" cannot move the end of the host.
  return percent_decoded(parts->path);
}

std::string file_uri_of_path(std::string_view path) {
  if (!is_rooted(path)) return {};
  // The separator is "/", which the escapes keep.
  return std::string(file_scheme) + percent_escaped(path);
}

}  // namespace quillmar::platform
