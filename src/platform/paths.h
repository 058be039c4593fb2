// Paths as the system spells them: the separator, the folder of a path,
// a name joined to a folder, rooted paths, and the file URIs of editors.
// These only look at the text; none of them asks the file system.
#pragma once

#include <string>
#include <string_view>

namespace quillmar::platform {

#ifdef _WIN32
// Windows takes either; its own is the one the program writes.
inline constexpr char path_separator = '\\';
inline constexpr std::string_view path_separators = "\\/";
#else
inline constexpr char path_separator = '/';
inline constexpr std::string_view path_separators = "/";
#endif

// Whether `path` starts at the root rather than at the current folder (on
// Windows: a drive letter and a separator, a separator alone, a UNC or a
// \\?\ name).
bool is_rooted(std::string_view path);

// What comes before the last separator of `path`: "/" for a name in the
// root, "." for a path without a separator. A trailing separator ends the
// folder ("a/b/" is in "a/b").
std::string folder_of(std::string_view path);

// `name` in `folder`, with one separator between them unless `folder` is
// empty (the current folder) or already ends in one.
std::string joined_path(std::string_view folder, std::string_view name);

// The path of a file: URI of this host (none or "localhost"), its percent
// escapes decoded; empty for any other URI. An escape that is not two hex
// digits is kept as it is.
std::string path_of_file_uri(std::string_view uri);

// The file: URI of a rooted path, with every byte but the letters, digits,
// "-._~" and the separator escaped, as editors write them; empty for a path
// that is not rooted.
std::string file_uri_of_path(std::string_view path);

}  // namespace quillmar::platform
