// The lines that --lines asks for: ranges of whole lines, counted from 1,
// laid out with the indentation their enclosing blocks give them while every
// other byte of the file stays as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "settings/settings.h"
#include "text/text_sink.h"

namespace quillmar {

struct LineRange {
  std::int64_t first = 1;  // 1-based, inclusive
  std::int64_t last = 1;   // inclusive, at least first
};

// "START:END", two decimal counts with 1 <= START <= END; nothing for
// anything else.
std::optional<LineRange> line_range_named(std::string_view text);

// The ranges in order, those that overlap or touch joined into one.
std::vector<LineRange> joined_ranges(std::vector<LineRange> ranges);

// `text` into `output` with the lines of `ranges` (joined, in order) laid out
// and the rest copied unchanged; a range past the last line reaches only as
// far as the text does. The classic steps end each laid-out line in CR LF,
// as they do on the command line. False when a range cannot be laid out on
// its own (a byte 26 before its end ends the classic reading); then
// nothing was written.
bool lay_out_line_ranges(std::string_view text, std::span<const LineRange> ranges, const Settings& settings,
                         TextSink& output);

}  // namespace quillmar
