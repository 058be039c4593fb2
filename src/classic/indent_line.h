// Block indentation: the keyword at a line's start sets its leading blanks
// and moves the indentation of the lines after it.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/line_buffer.h"
#include "text/text_sink.h"

namespace quillmar {

struct BlockState {
  std::int64_t indent = 0;
  std::int64_t else_column = 0;  // 0: not fixed yet
  std::int64_t case_column = 0;  // 0: not fixed yet

  bool operator==(const BlockState&) const = default;
};

// Gives a code line its prefix by the block keyword at its start and moves
// the state for the lines after it. Writes the separator line at once for
// SUB, FUNCTION and DEF FN lines, ended by `line_end`.
// Raises code 15 when the width comes out negative (blocks that do not pair
// up) or the prefixed line would pass the text limit: the line keeps no
// prefix, the state changes made ahead of the prefix stand, and those that
// follow it (the new indent, the separator line) are skipped. The caller goes
// on with the same line at case conversion.
void indent_line(LineBuffer& line, BlockState& state, TextSink& output, std::string_view line_end);

// The prefix of a line without keyword, also used for kept whole-line
// comments: `indent` blanks, after putting a negative `indent` back to 0.
// Raises code 15 like indent_line when the line would pass the text limit.
void indent_plain(LineBuffer& line, BlockState& state);

// One line holding a single blank, ended by `line_end`.
void write_spacer_line(TextSink& output, std::string_view line_end);

}  // namespace quillmar
