// A count written out for every line, on the progress row and in the line
// numbers. It keeps its number text beside its value, so that counting up
// changes the last digit or two instead of writing the whole number again.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillmar {

class DecimalCount {
 public:
  // Space for the number text of any count: a blank and up to 19 digits.
  static constexpr std::size_t text_room = 24;

  DecimalCount() { set(0); }
  explicit DecimalCount(std::int64_t value) { set(value); }

  std::int64_t value() const { return value_; }
  // The number text, as number_text gives it: a blank, then the digits.
  std::string_view number_text() const { return {text_.data() + first_, text_room - first_}; }
  void count_up() {
    ++value_;
    if constexpr (std::endian::native == std::endian::little) {
      // Nine times in ten only the last digit moves: one word, read and written whole.
      std::uint64_t last_word;
      std::memcpy(&last_word, text_.data() + text_room - 8, 8);
      if ((last_word >> 56) < '9') {
        last_word += std::uint64_t{1} << 56;
        std::memcpy(text_.data() + text_room - 8, &last_word, 8);
        return;
      }
    }
    carry_up();
  }

  // Counts are never negative.
  void set(std::int64_t value);

 private:
  // count_up when the last digit is a 9 (or the bytes are not little-endian).
  void carry_up() {
    char* at = text_.data() + text_room - 1;
    while (*at == '9') *at-- = '0';
    if (*at == ' ') {
      // A new first digit; the blank in front of it is already there.
      *at = '1';
      --first_;
    } else {
      ++*at;
    }
  }

  std::int64_t value_ = 0;
  std::size_t first_ = 0;  // where the number text begins in `text_`
  alignas(8) std::array<char, text_room> text_{};
};

}  // namespace quillmar
