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

// Copies `count` bytes, at most 32, between places that do not overlap, in
// two moves of a fixed size, which may overlap each other, instead of a
// library call: the progress row is copied so for every line.
inline void copy_short_text(char* to, const char* from, std::size_t count) {
  if (count >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + count - 16, from + count - 16, 16);
  } else if (count >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else {
    for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
  }
}

// The text of a whole number: a blank (or a minus sign) and the digits.
Text number_text(long long number);

namespace text_detail {
inline constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();
}  // namespace text_detail

// Writes the decimal digits of `magnitude` so that they end just before
// `end`, and returns where they begin. Counts are written out for every line,
// so each division gives two digits.
inline char* put_digits_before(char* end, unsigned long long magnitude) {
  while (magnitude > 0xffffffff) {
    const auto pair = static_cast<std::size_t>(magnitude % 100) * 2;
    magnitude /= 100;
    end -= 2;
    std::memcpy(end, text_detail::digit_pairs.data() + pair, 2);
  }
  // Counts fit in 32 bits, where a division by a constant is cheaper.
  auto small = static_cast<std::uint32_t>(magnitude);
  while (small >= 100) {
    const auto pair = static_cast<std::size_t>(small % 100) * 2;
    small /= 100;
    end -= 2;
    std::memcpy(end, text_detail::digit_pairs.data() + pair, 2);
  }
  if (small >= 10) {
    end -= 2;
    std::memcpy(end, text_detail::digit_pairs.data() + small * 2, 2);
  } else {
    *--end = static_cast<char>('0' + small);
  }
  return end;
}

// Writes the number text of `number` (a blank or a minus sign, then the
// digits) so that it ends just before `end`, and returns where it begins.
inline char* put_number_text_before(char* end, long long number) {
  char* at = put_digits_before(end, number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                              : static_cast<unsigned long long>(number));
  *--at = number < 0 ? '-' : ' ';
  return at;
}

}  // namespace quillmar
