// The byte searches of the layout's fast path, at every place a byte may
// stand against the 16-byte steps, and with the bytes just outside a range.

#include "modern/byte_search.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace quillmar {
namespace {

TEST(ByteSearch, HoldsByteBetween) {
  // Bytes just outside 'a'..'z', and bytes from 0x80 up, which a signed
  // comparison takes for negative numbers.
  const std::string outside = "`{@[AZ09 _$\x80\xe1\xff";
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 40u}) {
    std::string text;
    while (text.size() < length) text += outside[text.size() % outside.size()];
    EXPECT_FALSE((holds_byte_between<'a', 'z'>(text))) << length;
    for (std::size_t at = 0; at < length; ++at) {
      for (char inside : {'a', 'm', 'z'}) {
        std::string with = text;
        with[at] = inside;
        EXPECT_TRUE((holds_byte_between<'a', 'z'>(with))) << length << " " << at << " " << inside;
      }
    }
  }
  EXPECT_TRUE((holds_byte_between<'A', 'Z'>("print X")));
  EXPECT_FALSE((holds_byte_between<'A', 'Z'>("print x@[")));
}

// A search that ends before the text does: a stop before `end` is found
// wherever it stands against the 16-byte steps, one at or after it never,
// and nothing past the text is read (the text is a block of its own size).
TEST(ByteSearch, FindsAStopBeforeAnEnd) {
  for (std::size_t size = 0; size <= 40; ++size) {
    for (std::size_t end = 0; end <= size; ++end) {
      for (std::size_t stop = 0; stop <= size; ++stop) {  // `size`: no stop at all
        const auto bytes = std::make_unique<char[]>(size == 0 ? 1 : size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = i == stop ? 'm' : 'x';
        const std::string_view text(bytes.get(), size);
        for (std::size_t from : {std::size_t{0}, end / 2, end}) {
          const std::size_t expected = stop >= from && stop < end ? stop : end;
          EXPECT_EQ((find_first_stop_before<'M', 'm'>(text, from, end)), expected)
              << size << " " << end << " " << stop << " " << from;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quillmar
