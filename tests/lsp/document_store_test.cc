// Documents opened, changed whole and by ranges in either encoding, closed.

#include "lsp/document_store.h"

#include <gtest/gtest.h>

namespace quillmar::lsp {
namespace {

TextChange range_change(long first_line, long first, long end_line, long end, std::string text) {
  return TextChange{Position{first_line, first}, Position{end_line, end}, std::move(text)};
}

TEST(DocumentStore, IncrementalChanges) {
  const struct {
    const char* name;
    PositionEncoding encoding;
    std::string text;
    TextChange change;
    std::string expected;
  } cases[] = {
      {"insert", PositionEncoding::utf16, "ab\ncd\n", range_change(1, 1, 1, 1, "X"), "ab\ncXd\n"},
      {"across lines", PositionEncoding::utf16, "ab\ncd\n", range_change(0, 1, 1, 1, ""), "ad\n"},
      {"after a four-byte character, UTF-16", PositionEncoding::utf16, "𝄞é\n", range_change(0, 3, 0, 3, "!"), "𝄞é!\n"},
      {"after a four-byte character, UTF-8", PositionEncoding::utf8, "𝄞é\n", range_change(0, 4, 0, 6, "e"), "𝄞e\n"},
      {"CR LF lines", PositionEncoding::utf16, "a\r\nb\r\n", range_change(1, 0, 2, 0, ""), "a\r\n"},
      {"past the end", PositionEncoding::utf16, "a\n", range_change(5, 0, 9, 9, "z"), "a\nz"},
      {"whole text", PositionEncoding::utf16, "a\n", TextChange{std::nullopt, std::nullopt, "new"}, "new"},
  };
  for (const auto& c : cases) {
    DocumentStore store(c.encoding);
    store.open("file:///a.bas", c.text, 1);
    EXPECT_TRUE(store.change("file:///a.bas", c.change, 2));
    ASSERT_NE(store.find("file:///a.bas"), nullptr);
    EXPECT_EQ(store.find("file:///a.bas")->text, c.expected) << c.name;
    EXPECT_EQ(store.find("file:///a.bas")->version, 2);
  }
}

TEST(DocumentStore, ClosedAndUnknownDocuments) {
  DocumentStore store;
  EXPECT_FALSE(store.change("file:///b.bas", TextChange{std::nullopt, std::nullopt, "x"}, 2));
  store.open("file:///b.bas", "x", 1);
  store.close("file:///b.bas");
  EXPECT_EQ(store.find("file:///b.bas"), nullptr);
}

}  // namespace
}  // namespace quillmar::lsp
