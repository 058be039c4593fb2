// The byte masks against the byte table of the lexical core, for every byte
// value at every place of a 64-byte piece and for pieces of every length.

#include "modern/byte_masks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "modern/lexical_core.h"

namespace quillmar {
namespace {

// What each mask should say of byte c, from the lexical core's table.
ByteMasks expected_bits(unsigned char c, std::uint64_t bit) {
  const char b = static_cast<char>(c);
  const auto when = [bit](bool yes) { return yes ? bit : 0; };
  ByteMasks masks;
  masks.line_end = when(byte_kind(b) == ByteKind::cr || byte_kind(b) == ByteKind::lf);
  masks.quote = when(byte_kind(b) == ByteKind::quote);
  masks.apostrophe = when(byte_kind(b) == ByteKind::apostrophe);
  masks.colon = when(byte_kind(b) == ByteKind::colon);
  masks.blank = when(is_blank(b));
  masks.underscore = when(b == '_');
  masks.letter = when(has_trait(b, ByteTrait::letter));
  masks.word_byte = when(has_trait(b, ByteTrait::word_byte));
  masks.small = when(b >= 'a' && b <= 'z');
  return masks;
}

void expect_masks(const ByteMasks& got, const ByteMasks& want, const char* what) {
  EXPECT_EQ(got.line_end, want.line_end) << what;
  EXPECT_EQ(got.quote, want.quote) << what;
  EXPECT_EQ(got.apostrophe, want.apostrophe) << what;
  EXPECT_EQ(got.colon, want.colon) << what;
  EXPECT_EQ(got.blank, want.blank) << what;
  EXPECT_EQ(got.underscore, want.underscore) << what;
  EXPECT_EQ(got.letter, want.letter) << what;
  EXPECT_EQ(got.word_byte, want.word_byte) << what;
  EXPECT_EQ(got.small, want.small) << what;
}

TEST(ByteMasks, EveryByteAtEveryPlaceAgreesWithTheByteTable) {
  for (unsigned value = 0; value < 256; ++value) {
    for (std::size_t at = 0; at < 64; ++at) {
      // The other bytes are ones that are in no class.
      std::vector<char> piece(64, '@');
      piece[at] = static_cast<char>(value);
      const ByteMasks got = classify_bytes(piece.data(), piece.size());
      ByteMasks want = expected_bits(static_cast<unsigned char>(value), std::uint64_t{1} << at);
      expect_masks(got, want, (std::to_string(value) + " at " + std::to_string(at)).c_str());
      if (testing::Test::HasFailure()) return;
    }
  }
}

TEST(ByteMasks, ShortPiecesReadNothingPastTheirEnd) {
  // A piece of its own size on the heap: reading past it is a fault that
  // the sanitizer build reports.
  const std::string line = "10 IF a$ = \"x: 'y\" THEN print_it: REM done\r\n\tLOOP _";
  for (std::size_t count = 0; count <= line.size(); ++count) {
    std::vector<char> piece(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(count));
    const ByteMasks got = classify_bytes(piece.data(), count);
    ByteMasks want;
    for (std::size_t i = 0; i < count; ++i) {
      const ByteMasks one = expected_bits(static_cast<unsigned char>(line[i]), std::uint64_t{1} << i);
      want.line_end |= one.line_end;
      want.quote |= one.quote;
      want.apostrophe |= one.apostrophe;
      want.colon |= one.colon;
      want.blank |= one.blank;
      want.underscore |= one.underscore;
      want.letter |= one.letter;
      want.word_byte |= one.word_byte;
      want.small |= one.small;
    }
    expect_masks(got, want, std::to_string(count).c_str());
  }
}

TEST(ByteMasks, PrefixXorMarksTheInsideOfStrings) {
  struct Case {
    const char* text;
    const char* inside;  // 's' where a byte is inside a string or its opening quote
  };
  const Case cases[] = {
      {"a\"bc\"d", ".sss.."},
      {"\"\"x\"", "s..s"},
      {"x\"open", ".sssss"},
      {"\"a\"\"b\"", "ss.ss."},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    const std::uint64_t inside = prefix_xor(classify_bytes(text.data(), text.size()).quote);
    for (std::size_t i = 0; i < text.size(); ++i) {
      EXPECT_EQ((inside >> i & 1) != 0, c.inside[i] == 's') << text << " at " << i;
    }
  }
  EXPECT_EQ(prefix_xor(std::uint64_t{1} << 63), std::uint64_t{1} << 63);
  EXPECT_EQ(prefix_xor(1), ~std::uint64_t{0});
  EXPECT_EQ(bits_below(0), 0u);
  EXPECT_EQ(bits_below(3), 7u);
  EXPECT_EQ(bits_below(64), ~std::uint64_t{0});
}

}  // namespace
}  // namespace quillmar
