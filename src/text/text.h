// Texts: byte strings of 0 to 32767 bytes. Only the 26 letters a-z and A-Z
// ever change case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmar {

using Text = std::string;

inline constexpr std::size_t text_limit = 32767;

constexpr char upper_char(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr char lower_char(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

Text upper_text(std::string_view text);

// The text of a whole number: a blank (or a minus sign) and the digits.
Text number_text(std::int64_t number);

}  // namespace quillmar
