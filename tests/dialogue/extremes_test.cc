// Whole runs of the real program, headless, over the extremes of input: each
// must end normally with its memory flat, whatever the file holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogue/fixture_keys.h"
#include "support/sanitized_build.h"
#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

// The program holds one line of at most 32767 bytes whatever the file's size;
// its code and libraries take about 3 MB.
constexpr long peak_rss_bound_kib = 8 * 1024;
constexpr std::size_t text_limit = 32767;

// A literal's bytes, NUL bytes included.
template <std::size_t size>
std::string bytes_of(const char (&literal)[size]) {
  return std::string(literal, size - 1);
}

std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes.append(line).append("\r\n");
  return bytes;
}

// The count on the summary row, -1 when there is none.
long lines_processed(const std::string& screen) {
  constexpr std::string_view label = "Lines Processed : ";
  const auto at = screen.rfind(label);
  if (at == std::string::npos) return -1;
  return std::stol(screen.substr(at + label.size()));
}

// Compares outputs of megabytes without printing them: the sizes, and where
// the first difference lies.
::testing::AssertionResult same_bytes(std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const std::size_t from = at < 20 ? 0 : at - 20;
  auto excerpt = [from](std::string_view bytes) {
    return ::testing::PrintToString(std::string(bytes.substr(from, 60)));
  };
  return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected; first difference at byte " << at << ": " << excerpt(actual)
                                       << " where " << excerpt(expected) << " was expected";
}

class Extremes : public ScratchRun {
 protected:
  std::string output() const { return file("out.txt"); }

  // Lays out in.bas into `output_name` with these answers to the option
  // questions, and checks that the run ended normally in flat memory.
  MeasuredResult run(const std::vector<std::string>& answers = all_defaults,
                     const std::string& output_name = "out.txt") const {
    MeasuredResult result = quillmar_measured({}, keys_for("in.bas", output_name, answers));
    EXPECT_EQ(result.program.exit_status, 0) << result.program.out << result.program.err;
    EXPECT_NE(result.program.out.find("Program Complete."), std::string::npos) << result.program.out;
    RecordProperty("peak_rss_kib", std::to_string(result.peak_rss_kib));
    // The sanitizers' shadow memory and quarantine say nothing of the program's own.
    if (!address_sanitized) {
      EXPECT_GT(result.peak_rss_kib, 0);
      EXPECT_LT(result.peak_rss_kib, peak_rss_bound_kib);
    }
    return result;
  }
};

TEST_F(Extremes, TwoGigabytesWithoutALineEndAreReadInPiecesOfTheTextLimit) {
  // A sparse file of NUL bytes: no disk used. The reader keeps no file offset
  // of its own, so under the sanitizers, which make the 16 million block
  // reads three times as slow, a smaller file shows the same.
  const std::uintmax_t size = address_sanitized ? std::uintmax_t{256} << 20 : std::uintmax_t{2} << 30;
  put("in.bas", "");
  std::filesystem::resize_file(at("in.bas"), size);
  // What the pieces hold is checked on the 10 MB line; here 2 GB of output
  // would only cost disk.
  const MeasuredResult result = run(all_defaults, "/dev/null");
  EXPECT_EQ(lines_processed(result.program.out), static_cast<long>((size + text_limit - 1) / text_limit));
}

TEST_F(Extremes, TenMegabyteLineIsWrittenAsLinesOfTheTextLimit) {
  std::string line;
  for (std::size_t i = 0; i < (std::size_t{10} << 20); ++i) line.push_back(static_cast<char>('0' + i % 10));
  put("in.bas", line + "\r\n");
  const MeasuredResult result = run();

  std::string expected;
  std::size_t pieces = 0;
  for (std::size_t at = 0; at < line.size(); at += text_limit, ++pieces) {
    expected.append(line, at, text_limit).append("\r\n");
  }
  EXPECT_EQ(pieces, 321u);
  EXPECT_EQ(lines_processed(result.program.out), static_cast<long>(pieces));
  EXPECT_TRUE(same_bytes(output(), expected));
}

TEST_F(Extremes, NulBytesAndBytesAbove127PassUnchangedThroughUpperCase) {
  std::string every_byte;  // all but the line ends, byte 26 and the double quote
  for (int b = 0; b < 256; ++b) {
    if (b != '\r' && b != '\n' && b != 26 && b != '"') every_byte.push_back(static_cast<char>(b));
  }
  std::string every_byte_upper = every_byte;
  for (char& c : every_byte_upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  std::string high_bytes;
  for (int b = 128; b < 256; ++b) high_bytes.push_back(static_cast<char>(b));
  const std::string nul_bytes(100, '\0');
  put("in.bas", crlf_lines({every_byte, high_bytes, nul_bytes, bytes_of("\0print \"\x80x\xff\" y\0")}));

  const MeasuredResult result = run({"", "U", "", ""});  // code to upper case
  EXPECT_EQ(lines_processed(result.program.out), 4);
  EXPECT_TRUE(same_bytes(output(),
                         crlf_lines({every_byte_upper, high_bytes, nul_bytes, bytes_of("\0PRINT \"\x80x\xff\" Y\0")})));
}

TEST_F(Extremes, FileOfByte26OnlyHasNoLines) {
  for (const std::size_t size : {std::size_t{1}, std::size_t{128}, std::size_t{100000}}) {
    SCOPED_TRACE(size);
    put("in.bas", std::string(size, '\x1a'));
    const MeasuredResult result = run();
    EXPECT_EQ(lines_processed(result.program.out), 0);
    EXPECT_TRUE(exists("out.txt"));
    EXPECT_EQ(output(), "");
  }
}

TEST_F(Extremes, FiveThousandNestedForLinesReachThePrefixLimitAndTheRunGoesOn) {
  const std::string for_line = "FOR I = 1 TO 2";
  const std::string body_line = "PRINT I";
  const std::string next_line = "NEXT I";
  constexpr std::size_t depth = 5000;
  std::string input;
  for (std::size_t i = 0; i < depth; ++i) input.append(for_line).append("\r\n");
  input.append(body_line).append("\r\n");
  for (std::size_t i = 0; i < depth; ++i) input.append(next_line).append("\r\n");
  put("in.bas", input);
  const MeasuredResult result = run();
  EXPECT_EQ(lines_processed(result.program.out), static_cast<long>(2 * depth + 1));

  // Each FOR line stands 4 blanks in from the level before it and moves the
  // level 8 deeper, until its prefix would take it past the text limit: from
  // there on it is written unindented and the level stays. The NEXT lines
  // step back out, and those left without a level to close stand unindented.
  std::string expected;
  std::size_t level = 0;
  std::size_t unindented = 0;
  for (std::size_t i = 0; i < depth; ++i) {
    if (level + 4 + for_line.size() <= text_limit) {
      expected.append(level + 4, ' ');
      level += 8;
    } else {
      ++unindented;
    }
    expected.append(for_line).append("\r\n");
  }
  EXPECT_EQ(unindented, 906u) << "FOR lines past the limit";
  expected.append(level, ' ').append(body_line).append("\r\n");
  for (std::size_t i = 0; i < depth; ++i) {
    if (level >= 4) {
      expected.append(level - 4, ' ');
      level -= 8;
    }
    expected.append(next_line).append("\r\n");
  }
  EXPECT_TRUE(same_bytes(output(), expected));
}

TEST_F(Extremes, LinesAtTheTextLimitInsideABlockAreWrittenUnindented) {
  // With the block's prefix neither would fit in the limit: a kept whole-line
  // comment and a code line.
  const std::string comment = "'" + std::string(text_limit - 1, 'c');
  const std::string code = "PRINT " + std::string(text_limit - 6, 'p');
  put("in.bas", crlf_lines({"FOR I = 1 TO 2", comment, code, "NEXT I", "X = 1"}));
  const MeasuredResult result = run();
  EXPECT_EQ(lines_processed(result.program.out), 5);
  EXPECT_TRUE(same_bytes(output(), crlf_lines({"    FOR I = 1 TO 2", comment, code, "    NEXT I", "X = 1"})));
}

TEST_F(Extremes, HundredThousandUnbalancedClosersAreWrittenUnindented) {
  const std::vector<std::string> closers = {"NEXT", "WEND", "LOOP UNTIL X", "END IF", "END SELECT", "ELSE"};
  std::vector<std::string> lines;
  unsigned mix = 1;
  for (int i = 0; i < 100000; ++i) {
    mix = mix * 1103515245u + 12345u;
    lines.push_back(closers[(mix >> 16) % closers.size()]);
  }
  // A plain line brings the level back, and a block after it lays out as usual.
  std::vector<std::string> expected = lines;
  for (const auto& [in, out] :
       std::vector<std::pair<std::string, std::string>>{{"X = 1", "X = 1"},
                                                        {"FOR I = 1 TO 2", "    FOR I = 1 TO 2"},
                                                        {"PRINT I", "        PRINT I"},
                                                        {"NEXT I", "    NEXT I"}}) {
    lines.push_back(in);
    expected.push_back(out);
  }
  put("in.bas", crlf_lines(lines));
  const MeasuredResult result = run();
  EXPECT_EQ(lines_processed(result.program.out), static_cast<long>(lines.size()));
  EXPECT_TRUE(same_bytes(output(), crlf_lines(expected)));
}

}  // namespace
}  // namespace quillmar::testing
