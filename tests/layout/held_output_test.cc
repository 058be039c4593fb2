// The output held between the points that settle it gives the bytes of the
// whole output rewritten at once, whatever the pieces the input comes in,
// wherever the blocks left open and the regions left alone fall, and
// whether it stays in memory or goes through the spool.

#include "layout/held_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "modern/modern_layout.h"

namespace quillmar {
namespace {

// `count` lines of top-level code, a few steps deep in places.
std::string plain_code(int count, int seed) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i % 50 == 0) text += "FOR i = 1 TO 3\r\n";
    text += "  PRINT \"line " + std::to_string(seed + i) + "\"; x\r\n";
    if (i % 50 == 49) text += "NEXT i\r\n";
  }
  return text;
}

// Stretches of code with no block open, blocks left open (found by the SUB
// after them) whose lines run over many flushes of the layout, a numbered
// FOR with no NEXT, a region left alone, and blocks open at the end.
std::string program_with_blocks_left_open(int open_lines) {
  std::string text = plain_code(3000, 0);
  text += "IF a THEN\r\n" + plain_code(open_lines, 1) + "SUB one\r\nEND SUB\r\n";
  text += plain_code(2000, 2);
  text += "10 FOR j = 1 TO 2\r\n20 PRINT j\r\n" + plain_code(open_lines, 3) + "SUB two\r\nEND SUB\r\n";
  text += "' quillmar: off\r\n   KEEP   THIS\r\n' quillmar: on\r\n" + plain_code(2000, 4);
  // Open at the end of the input: a SUB, and inside it a WHILE on the last
  // line, whose empty range is noted before the SUB's.
  text += "SUB last\r\n" + plain_code(200, 5) + "WHILE b\r\n";
  return text;
}

std::string laid_out_in_pieces(std::string_view text, const ModernOptions& options, std::size_t piece,
                               std::size_t limit) {
  StringSink output;
  HeldOutput held(options, output, limit);
  ModernLayout layout(options, held, nullptr);
  for (std::size_t at = 0; at < text.size(); at += piece) {
    layout.feed(text.substr(at, piece));
    held.pass_on(layout);
  }
  layout.finish();
  held.pass_on(layout);
  return output.text;
}

TEST(HeldOutput, GivesTheWholeOutputRewrittenAtOnce) {
  ModernOptions two;
  two.indent_size = 2;
  ModernOptions tabs;
  tabs.indent_with_tabs = true;
  struct Case {
    const char* what;
    int open_lines;  // the lines of each block left open
    std::size_t piece;
    std::size_t limit;
  };
  const Case cases[] = {
      {"in memory, file-sized pieces", 2000, 1 << 18, HeldOutput::default_limit},
      {"in memory, small pieces", 2000, 1000, HeldOutput::default_limit},
      {"open blocks longer than the buffer", 60000, 1 << 18, HeldOutput::default_limit},
      {"a small buffer, small pieces", 2000, 777, 4096},
      {"everything through the spool", 2000, 1 << 16, 0},
  };
  for (const ModernOptions& options : {ModernOptions{}, two, tabs}) {
    for (const Case& c : cases) {
      const std::string text = program_with_blocks_left_open(c.open_lines);
      const std::string whole = lay_out_modern(text, options);
      const std::string pieces = laid_out_in_pieces(text, options, c.piece, c.limit);
      ASSERT_EQ(pieces.size(), whole.size()) << c.what;
      EXPECT_TRUE(pieces == whole) << c.what << ": first difference at byte "
                                   << std::mismatch(pieces.begin(), pieces.end(), whole.begin()).first - pieces.begin();
    }
  }
}

// The output passes on while the layout goes on: with no block left open,
// far more than the buffer's worth of input has gone through before the end.
TEST(HeldOutput, PassesOnBeforeTheEnd) {
  const ModernOptions options;
  StringSink output;
  HeldOutput held(options, output, HeldOutput::default_limit);
  ModernLayout layout(options, held, nullptr);
  const std::string text = plain_code(400000, 0);
  const std::size_t half = text.size() / 2;
  ASSERT_GT(half, 4 * HeldOutput::default_limit);
  for (std::size_t at = 0; at < half; at += 1 << 18) {
    layout.feed(std::string_view(text).substr(at, std::min<std::size_t>(1 << 18, half - at)));
    held.pass_on(layout);
  }
  EXPECT_GT(output.text.size(), half - HeldOutput::default_limit);
  layout.feed(std::string_view(text).substr(half));
  layout.finish();
  held.pass_on(layout);
  EXPECT_EQ(output.text, lay_out_modern(text, options));
}

}  // namespace
}  // namespace quillmar
