// File URIs as text, which is the same on every system: the host and the
// path of one taken apart, and the percent escapes of their bytes both ways.
// The paths of each system (paths.cc) turn these parts into paths and back
// in their own way. Nothing here calls the system, so both builds compile
// this one file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmar::platform {

inline constexpr std::string_view file_scheme = "file://";

// The two parts of "file://host/path", their escapes still in them.
struct FileUriParts {
  std::string_view host;  // empty where the URI names none
  std::string_view path;  // from the "/" after the host
};

// The parts of a file: URI; nothing for a URI of another scheme or one
// without a path.
std::optional<FileUriParts> file_uri_parts(std::string_view uri);

// Whether `host` (as file_uri_parts gives it) is this machine: none, or
// "localhost".
bool is_local_host(std::string_view host);

// `text` with each "%" and two hex digits, of either case, turned into the
// byte they name. A "%" without two hex digits after it is kept as it is.
std::string percent_decoded(std::string_view text);

// `bytes` with every byte but the letters, digits, "-._~" and "/" written as
// "%" and two upper-case hex digits, as editors write them.
std::string percent_escaped(std::string_view bytes);

}  // namespace quillmar::platform
