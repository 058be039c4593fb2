// The steps of blocks left open come off the lines they moved whatever the
// pieces the layout's output is fed in: a piece may end inside the blanks to
// take off, inside a line number, or just after a line end.

#include "modern/left_open_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "modern/modern_layout.h"
#include "text/text_sink.h"

namespace quillmar {
namespace {

class Collect final : public TextSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

TEST(LeftOpenRewriter, FedInPiecesTakesOffWhatItTakesOffWhole) {
  // Blocks three deep left open (found by the SUB after them), numbered
  // lines among them, and a block closed as it should be.
  const std::string program =
      "IF a THEN\nFOR i = 1 TO 3\nDO\nPRINT i\n10 PRINT 10\n20   x = 1\nLOOP\n"
      "WHILE b\ny = 2\nWEND\nz\nSUB one\nPRINT\nEND SUB\n";
  ModernOptions two;
  two.indent_size = 2;
  ModernOptions five;
  five.indent_size = 5;
  // With tabs the lines keep their steps (see ModernLayout), so no case here.
  for (const ModernOptions& options : {ModernOptions{}, two, five}) {
    Collect laid_out;
    ModernLayout layout(options, laid_out, nullptr);
    layout.feed(program);
    layout.finish();
    ASSERT_FALSE(layout.left_open().empty());
    Collect whole;
    rewrite_left_open(laid_out.text, layout.left_open(), options, whole);
    EXPECT_EQ(whole.text, lay_out_modern(program, options));
    ASSERT_LT(whole.text.size(), laid_out.text.size()) << "some steps come off";
    for (std::size_t piece = 1; piece <= 9; ++piece) {
      Collect pieces;
      LeftOpenRewriter rewriter(layout.left_open(), options, pieces);
      for (std::size_t at = 0; at < laid_out.text.size(); at += piece) {
        rewriter.feed(std::string_view(laid_out.text).substr(at, piece));
      }
      EXPECT_EQ(pieces.text, whole.text) << "pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace quillmar
