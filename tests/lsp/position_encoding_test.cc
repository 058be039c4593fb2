// Characters counted in UTF-8 and UTF-16 units, with bytes over 127, and
// the line breaks of the protocol.

#include "lsp/position_encoding.h"

#include <gtest/gtest.h>

namespace quillmar::lsp {
namespace {

TEST(PositionEncoding, CodeUnitsAndByteColumns) {
  // Each row: a line, then byte columns and the UTF-16 count that stands at each.
  const struct {
    const char* name;
    std::string line;
    std::vector<std::pair<std::size_t, long>> columns;
  } cases[] = {
      {"ASCII", "PRINT x", {{0, 0}, {3, 3}, {7, 7}}},
      {"two-byte letters", "\"é\" ü", {{1, 1}, {3, 2}, {5, 4}, {7, 5}}},
      {"three-byte euro", "€€x", {{3, 1}, {6, 2}, {7, 3}}},
      {"four bytes are two units", "a𝄞b", {{1, 1}, {5, 3}, {6, 4}}},
      {"bytes of no valid sequence count one each", "a\xff\xc3z", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {"a sequence cut at the end", "x\xe2\x82", {{1, 1}, {2, 2}, {3, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [bytes, units] : c.columns) {
      EXPECT_EQ(code_units(c.line.substr(0, bytes), PositionEncoding::utf16), units) << bytes;
      EXPECT_EQ(byte_column(c.line, units, PositionEncoding::utf16), bytes) << units;
      EXPECT_EQ(code_units(c.line.substr(0, bytes), PositionEncoding::utf8), static_cast<long>(bytes));
      EXPECT_EQ(byte_column(c.line, static_cast<long>(bytes), PositionEncoding::utf8), bytes);
    }
  }
  // Inside a character: the start of the next; past the end: the end.
  EXPECT_EQ(byte_column("a𝄞b", 2, PositionEncoding::utf16), 5u);
  EXPECT_EQ(byte_column("ab", 9, PositionEncoding::utf16), 2u);
  EXPECT_EQ(byte_column("ab", 9, PositionEncoding::utf8), 2u);
}

TEST(PositionEncoding, LinesAndOffsets) {
  const std::string text = "a\r\nbé\rc\nd";
  const std::vector<std::size_t> starts = line_starts(text);
  EXPECT_EQ(starts, (std::vector<std::size_t>{0, 3, 7, 9}));
  EXPECT_EQ(line_text(text, starts, 1), "bé");
  EXPECT_EQ(byte_offset(text, starts, {1, 2}, PositionEncoding::utf16), 6u);
  EXPECT_EQ(byte_offset(text, starts, {1, 9}, PositionEncoding::utf16), 6u);  // the line's end, not the next line
  EXPECT_EQ(byte_offset(text, starts, {7, 0}, PositionEncoding::utf16), text.size());
  EXPECT_EQ(line_starts("x\n"), (std::vector<std::size_t>{0, 2}));
}

TEST(PositionEncoding, Choice) {
  EXPECT_EQ(choose_encoding({}), PositionEncoding::utf16);
  EXPECT_EQ(choose_encoding({"utf-32", "utf-16"}), PositionEncoding::utf16);
  EXPECT_EQ(choose_encoding({"utf-16", "utf-8"}), PositionEncoding::utf8);
}

}  // namespace
}  // namespace quillmar::lsp
