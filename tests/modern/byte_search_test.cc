// The byte searches of the layout's fast path, at every place a byte may
// stand against the 16-byte steps, and with the bytes just outside a range.

#include "modern/byte_search.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace quillmar
