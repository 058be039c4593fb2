// File names as users type them, mapped onto a file system that tells letter
// case apart: '/' and '\' both separate parts, and each part is looked up
// ignoring the case of a-z.
#pragma once

#include <string>
#include <string_view>

namespace quillmar {

// The dialogue hands at most this many bytes of a name to the file system.
inline constexpr std::size_t file_name_limit = 255;

// The path to hand to the file system. Each part is looked up in its
// directory: an entry spelled exactly as given wins, then one spelled in upper
// case, then the first case-blind match in byte order; a part that matches
// nothing keeps its spelling. A name that begins with a drive ("C:") fails
// with code 53, as there are no drives here.
std::string resolve_file_name(std::string_view name);

}  // namespace quillmar
