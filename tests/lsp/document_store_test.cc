// Documents opened, changed whole and by ranges in either encoding, closed.

#include "lsp/document_store.h"

#include <gtest/gtest.h>

namespace quillmar::lsp {
namespace {

// Lines and columns count from 0, the end is exclusive, and columns are in units of the store's
// encoding; equal positions make an insertion.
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

// Changes in a row count their lines from the line of the change before:
// the same text as each change counted from the top.
TEST(DocumentStore, ChangesInARowGiveTheTextOfEachFromTheTop) {
  const TextChange changes[] = {
      range_change(2, 1, 2, 1, "x"),      range_change(2, 2, 2, 2, "y"),  range_change(3, 0, 3, 0, "\n"),
      range_change(4, 0, 4, 1, ""),       range_change(1, 0, 1, 0, "z"),  range_change(2, 0, 2, 0, "\n"),
      range_change(2, 0, 2, 0, "w"),      range_change(5, 3, 6, 0, "\r"), range_change(5, 0, 5, 0, "v"),
      range_change(0, 0, 9, 9, "last\r"), range_change(1, 0, 1, 0, "\n"), range_change(1, 0, 1, 0, "u"),
  };
  for (const PositionEncoding encoding : {PositionEncoding::utf16, PositionEncoding::utf8}) {
    std::string expected = "a\r\nbb\r\ncc\ndd\rée\nf\r\n\n";
    DocumentStore store(encoding);
    store.open("file:///a.bas", expected, 1);
    int version = 2;
    for (const TextChange& change : changes) {
      // The reference text is changed by apply_change, which gets only the text and the change and
      // so has no earlier line to count from.
      apply_change(expected, change, encoding);
      ASSERT_TRUE(store.change("file:///a.bas", change, version++));
      // The version has already gone up, so a failure prints one more than the version of the
      // change that caused it.
      ASSERT_EQ(store.find("file:///a.bas")->text, expected) << version;
    }
  }
}

TEST(DocumentStore, ClosedAndUnknownDocuments) {
  DocumentStore store;
  // A change to a document that was never opened is refused and does not open it.
  EXPECT_FALSE(store.change("file:///b.bas", TextChange{std::nullopt, std::nullopt, "x"}, 2));
  store.open("file:///b.bas", "x", 1);
  store.close("file:///b.bas");
  EXPECT_EQ(store.find("file:///b.bas"), nullptr);
}

}  // namespace
}  // namespace quillmar::lsp
