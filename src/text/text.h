// Texts: byte strings of 0 to 32767 bytes, positions counted from 1.
// Only the 26 letters a-z and A-Z ever change case.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quillmar {

using Text = std::string;

inline constexpr std::size_t text_limit = 32767;

Text left_text(std::string_view text, long count);
Text right_text(std::string_view text, long count);
Text mid_text(std::string_view text, long start, long count);
// Replaces bytes of `text` from `start` by the first bytes of `source`; never changes its length.
void overwrite_text(Text& text, long start, long count, std::string_view source);
// Position of the first `pattern` in `text`, 0 when there is none.
long find_text(std::string_view text, std::string_view pattern);
Text char_text(long code);
Text blank_text(std::size_t count);
// `text` + `tail`; fails with code 15 when the result would pass the text limit.
Text join_text(std::string_view text, std::string_view tail);
// Raises code 15 when a text of `length` bytes would pass the limit.
void check_text_length(std::size_t length);

constexpr char upper_char(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr char lower_char(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

Text upper_text(std::string_view text);
Text lower_text(std::string_view text);
void make_upper(char* first, char* last);
void make_lower(char* first, char* last);
inline void make_upper(Text& text) { make_upper(text.data(), text.data() + text.size()); }
inline void make_lower(Text& text) { make_lower(text.data(), text.data() + text.size()); }

// True when the start of `text`, upper-cased, equals `keyword` (given in upper case).
bool starts_with_upper(std::string_view text, std::string_view keyword);

// The text of a whole number: a blank (or a minus sign) and the digits.
Text number_text(long long number);

}  // namespace quillmar
