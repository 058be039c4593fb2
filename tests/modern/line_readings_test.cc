// The readings of a block's lines made ahead of the layout: each the same as
// the reading the layout makes where it stands, and the layout fed with them
// the same as the layout without them, however the blocks and their parts
// fall.

#include "modern/line_readings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "modern/modern_layout.h"
#include "support/corpus.h"
#include "text/text_sink.h"

namespace quillmar {
namespace {

std::string file_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Real programs, with the line ends of each kind and the shapes that a block
// or a part may cut: continued statements, a region left alone, a CR LF.
std::string mixed_programs() {
  std::string text;
  for (const std::filesystem::path& path : testing::corpus_programs()) text += file_text(path);
  if (text.empty()) text = file_text(testing::fixture_program());
  std::string lf, cr;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
    cr += text[i] == '\n' ? '\r' : text[i];
  }
  return text +
         "SUB Draw (x)\r\n  IF x THEN _\r\n    PRINT x\r\nEND SUB\r\n"
         "' quillmar: off\r\nFOR i = 1 TO 2\r\n' quillmar: on\r\nNEXT i\r\n" +
         lf + cr;
}

ModernOptions options_of(KeywordCase keywords, Spacing spacing) {
  ModernOptions options;
  options.keywords = keywords;
  options.spacing = spacing;
  return options;
}

// Every reading a part makes is what read_ordinary_line gives at that line.
TEST(LineReadings, EachAsTheLayoutReadsTheLineThere) {
  const std::string text = mixed_programs();
  const std::string_view block(text);
  const ModernOptions options;
  std::size_t ordinary = 0;
  for (const std::size_t parts : {1u, 3u, 7u}) {
    std::size_t next = 0;  // where the last part's readings ended
    for (std::size_t k = 0; k < parts; ++k) {
      LineReadingPart part;
      read_lines_of_part(block, block.size() * k / parts, block.size() * (k + 1) / parts, options, part);
      for (const LineReading& reading : part.lines) {
        ASSERT_GE(reading.at, next) << "the parts' lines in order";
        next = reading.at;
        PhysicalLine line;
        LineBlockRows rows;
        ASSERT_EQ(reading.ordinary, read_ordinary_line(block.substr(reading.at), line, rows)) << reading.at;
        if (!reading.ordinary) continue;
        ++ordinary;
        const PhysicalLine read = reading.line();
        EXPECT_EQ(read.content_begin, line.content_begin);
        EXPECT_EQ(read.prefix_end, line.prefix_end);
        EXPECT_EQ(read.statement_begin, line.statement_begin);
        EXPECT_EQ(read.content_end, line.content_end);
        EXPECT_EQ(read.comment_begin, line.comment_begin);
        EXPECT_EQ(read.end, line.end);
        EXPECT_EQ(read.line_end, line.line_end);
        ASSERT_EQ(reading.row_count, rows.count) << reading.at;
        for (int r = 0; r < rows.count; ++r) {
          const LineBlockRows::Entry& entry = part.rows[reading.first_row + static_cast<std::size_t>(r)];
          EXPECT_EQ(entry.found.row, rows.entries[static_cast<std::size_t>(r)].found.row) << reading.at;
          EXPECT_EQ(entry.found.count, rows.entries[static_cast<std::size_t>(r)].found.count) << reading.at;
        }
      }
    }
  }
  EXPECT_GT(ordinary, 1000u);
}

// Fed in blocks that cut lines, CR LFs and statements anywhere, each block
// with readings made in parts, the layout gives the bytes of the layout fed
// whole without them, with every setting that the readers write words for.
TEST(LineReadings, TheLayoutFedWithThemAsWithout) {
  const std::string text = mixed_programs();
  const ModernOptions settings[] = {
      options_of(KeywordCase::keep, Spacing::keep), options_of(KeywordCase::upper, Spacing::keep),
      options_of(KeywordCase::title, Spacing::normal), options_of(KeywordCase::lower, Spacing::normal)};
  for (const ModernOptions& options : settings) {
    std::vector<Diagnostic> expected_diagnostics;
    const std::string expected = lay_out_modern(text, options, &expected_diagnostics);
    for (const std::size_t block_size : {4093u, 65536u}) {
      std::vector<Diagnostic> found;
      DiagnosticList diagnostics(found);
      StringSink out;
      ModernLayout layout(options, out, &diagnostics);
      std::vector<LineReadingPart> parts(3);
      for (std::size_t at = 0; at < text.size(); at += block_size) {
        const std::string_view block = std::string_view(text).substr(at, block_size);
        for (std::size_t k = 0; k < parts.size(); ++k) {
          read_lines_of_part(block, block.size() * k / parts.size(), block.size() * (k + 1) / parts.size(), options,
                             parts[k]);
        }
        LineReadings readings(block, parts);
        layout.feed(block, readings);
      }
      layout.finish();
      StringSink rewritten;
      rewrite_left_open(out.text, layout.left_open(), options, rewritten);
      const std::string& laid_out = layout.left_open().empty() ? out.text : rewritten.text;
      // Not EXPECT_EQ: its report of two large texts that differ takes more memory than a test has.
      EXPECT_TRUE(laid_out == expected) << block_size << " " << static_cast<int>(options.keywords) << ": "
                                        << laid_out.size() << " and " << expected.size() << " bytes";
      ASSERT_EQ(found.size(), expected_diagnostics.size()) << block_size;
      for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].line, expected_diagnostics[i].line);
        EXPECT_EQ(found[i].first_column, expected_diagnostics[i].first_column);
        EXPECT_EQ(found[i].message, expected_diagnostics[i].message);
      }
    }
  }
}

// The layout takes a line's reading, not its bytes, where a reading stands:
// a FOR read before its bytes turned into a REM still opens a block.
TEST(LineReadings, TheLayoutTakesTheReadingWhereOneStands) {
  std::string block = "PRINT 1\r\nFOR i = 1 TO 2\r\nPRINT i\r\nNEXT i\r\n";
  const ModernOptions options;
  std::vector<LineReadingPart> parts(1);
  read_lines_of_part(block, 0, block.size(), options, parts[0]);
  block.replace(block.find("FOR"), 3, "REM");
  LineReadings readings(block, parts);
  StringSink out;
  ModernLayout layout(options, out, nullptr);
  layout.feed(block, readings);
  layout.finish();
  EXPECT_EQ(out.text, "PRINT 1\r\nREM i = 1 TO 2\r\n    PRINT i\r\nNEXT i\r\n");
  EXPECT_EQ(lay_out_modern(block, options), "PRINT 1\r\nREM i = 1 TO 2\r\nPRINT i\r\nNEXT i\r\n");
}

}  // namespace
}  // namespace quillmar
