// Names as the program holds them (UTF-8) and as Windows takes them (UTF-16).
#pragma once

#include <string>
#include <string_view>

namespace quillmar::platform {

// Bytes that are not UTF-8 become U+FFFD, as the system would show them.
std::wstring wide_of(std::string_view utf8);
std::string utf8_of(std::wstring_view wide);

}  // namespace quillmar::platform
