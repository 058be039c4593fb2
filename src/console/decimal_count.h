// A count written out for every line, on the progress row and in the line
// numbers. It keeps its number text beside its value, so that counting up
// changes the last digit or two instead of writing the whole number again.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace quillmar {

class DecimalCount {
 public:
  // Room for the number text of any count: a blank and up to 19 digits.
  static constexpr std::size_t text_room = 24;

  DecimalCount() { set(0); }
  explicit DecimalCount(long value) { set(value); }

  long value() const { return value_; }
  // The number text, as number_text gives it: a blank, then the digits.
  std::string_view number_text() const {
    return {text_.data() + first_, text_room - first_};
  }
  // Copies the number text so that it ends just before `end` and returns
  // where it begins. The `text_room` bytes before `end` must be writable: they
  // are copied whole, which is cheaper than a copy of the text's own length.
  char* put_number_text_before(char* end) const {
    std::memcpy(end - text_room, text_.data(), text_room);
    return end - (text_room - first_);
  }

  void count_up() {
    ++value_;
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

  // Counts are never negative.
  void set(long value);

 private:
  long value_ = 0;
  std::size_t first_ = 0;  // where the number text begins in `text_`
  std::array<char, text_room> text_{};
};

}  // namespace quillmar
