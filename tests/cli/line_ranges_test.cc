/*
 * Checks line ranges from their written form to the laid-out text. A range is parsed from
 * "start:end", a list of ranges is sorted and merged, and a text is then laid out only inside its
 * ranges. The layout checks collect output in a StringSink, and the one over real programs takes
 * the layout of the whole text as its reference.
 */
#include "cli/line_ranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/layout.h"
#include "layout/text_lines.h"
#include "support/corpus.h"
#include "support/temp_folder.h"
#include "text/text_sink.h"

namespace quillmar {
namespace {

TEST(LineRangeNamed, TakesStartColonEndFromOne) {
  // Both ends count and lines start at one, so 1:1 is a single line while 0:3 and 5:2 are refused.
  // A large end such as 99999999 is accepted, as no text is at hand to measure it against.
  const std::vector<std::pair<std::string, std::optional<std::pair<int, int>>>> cases = {
      {"1:1", std::pair{1, 1}}, {"3:10", std::pair{3, 10}}, {"7:99999999", std::pair{7, 99999999}},
      {"0:3", std::nullopt},    {"5:2", std::nullopt},      {"3", std::nullopt},
      {":3", std::nullopt},     {"3:", std::nullopt},       {"-1:3", std::nullopt},
      {"1:2:3", std::nullopt},  {" 1:2", std::nullopt},     {"a:b", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    const std::optional<LineRange> range = line_range_named(text);
    ASSERT_EQ(range.has_value(), expected.has_value()) << text;
    if (range) {
      EXPECT_EQ(range->first, expected->first) << text;
      EXPECT_EQ(range->last, expected->second) << text;
    }
  }
}

TEST(JoinedRanges, SortsAndJoinsThoseThatOverlapOrTouch) {
  const std::vector<LineRange> joined = joined_ranges({{8, 9}, {1, 2}, {3, 4}, {12, 20}, {13, 14}, {6, 6}});
  ASSERT_EQ(joined.size(), 4u);
  EXPECT_EQ(joined[0].first, 1);
  EXPECT_EQ(joined[0].last, 4);
  EXPECT_EQ(joined[1].first, 6);
  EXPECT_EQ(joined[1].last, 6);
  EXPECT_EQ(joined[2].first, 8);
  EXPECT_EQ(joined[2].last, 9);
  EXPECT_EQ(joined[3].first, 12);
  EXPECT_EQ(joined[3].last, 20);
}

std::string ranges_laid_out(std::string_view text, const std::vector<LineRange>& ranges, const Settings& settings) {
  StringSink output;
  EXPECT_TRUE(lay_out_line_ranges(text, ranges, settings, output));
  return output.text;
}

Settings modern() {
  StyleChoices choices;
  choices.style = Style::modern;
  return settle(choices);
}

// Over real programs: the lines outside the ranges are the input's, and the
// lines inside them those of the whole layout, where the whole layout keeps
// every line (no run of empty lines shortened) and leaves no block open.
TEST(LayOutLineRanges, GiveTheWholeLayoutsLinesInsideAndTheInputOutside) {
  QUILLMAR_SKIP_WITHOUT_CORPUS();
  int compared = 0;
  for (const auto& path : testing::corpus_programs()) {
    const std::string text = testing::read_file(path);
    StringSink whole;
    Settings settings = modern();
    settings.modern.line_ends = LineEnding::as_input;
    lay_out_text(text, settings, whole, nullptr);
    const std::vector<std::string_view> before = split_lines(text);
    const std::vector<std::string_view> after = split_lines(whole.text);
    // Lines are compared by number, so both texts need equally many. From 12 lines on the ranges
    // below stay apart: 2-4, 6-9 and 11-22 when n is 12, the last running past the end.
    if (before.size() != after.size() || before.size() < 12) continue;
    const auto n = static_cast<std::int64_t>(before.size());
    // A block the whole file leaves open has its step taken off only where the
    // whole file is seen; a range cannot know that the block stays open below it.
    if (ranges_laid_out(text, {{1, n}}, settings) != whole.text) continue;
    const std::vector<LineRange> ranges = {{2, 4}, {n / 2, n / 2 + 3}, {n - 1, n + 10}};
    const std::string ranged = ranges_laid_out(text, ranges, settings);
    const std::vector<std::string_view> lines = split_lines(ranged);
    ASSERT_EQ(lines.size(), before.size()) << path;
    for (std::int64_t i = 1; i <= n; ++i) {
      bool inside = false;
      for (const LineRange& range : ranges) inside = inside || (i >= range.first && i <= range.last);
      const auto at = static_cast<std::size_t>(i - 1);
      EXPECT_EQ(lines[at], inside ? after[at] : before[at]) << path << " line " << i;
    }
    ++compared;
  }
  // Without this the test would pass even if every program had been skipped above.
  EXPECT_GT(compared, 10);
}

TEST(LayOutLineRanges, AClassicRangeAfterAByte26IsRefusedWritingNothing) {
  StyleChoices choices;
  choices.style = Style::classic;
  const std::string text = "for i = 1 to 2\nprint i\x1a\nnext i\n";
  StringSink output;
  EXPECT_FALSE(lay_out_line_ranges(text, std::vector<LineRange>{{1, 1}, {3, 3}}, settle(choices), output));
  EXPECT_EQ(output.text, "");
  EXPECT_EQ(ranges_laid_out(text, {{1, 1}}, settle(choices)), "    for i = 1 to 2\r\nprint i\x1a\nnext i\n");
}

}  // namespace
}  // namespace quillmar
