#pragma once

// Most physical lines of a program are laid out straight from their bytes,
// with new indentation and nothing else changed, so the layout reads them in
// one pass instead of splitting them into tokens. That holds for a line whose
// statements each either open and close nothing by their first word, or
// match a block row that their first word or two settle (FOR, NEXT i, j,
// END IF, CASE 2, SUB name, IF ... THEN last on the line, IF a THEN PRINT b,
// ...). Every other line (an IF with a block statement after THEN or ELSE,
// DEF FN, continuations, the start of a region left alone) is left to the
// statement scanner.

#include <array>
#include <cstddef>
#include <string_view>

#include "modern/block_table.h"
#include "modern/lexical_core.h"
#include "modern/modern_options.h"
#include "modern/output_bytes.h"
#include "modern/spacing.h"
#include "modern/statement_scanner.h"

namespace quillmar {

// The block rows that the statements of a line match, in their order.
struct LineBlockRows {
  static constexpr int capacity = 8;  // a line with more goes to the scanner
  struct Entry {
    TextBlockMatch found;
    bool after_other_statement;  // a statement that matches no row stands before it on the line
  };
  std::array<Entry, capacity> entries;
  int count = 0;
};

// Reads the physical line at the start of `text` into `line` (offsets from
// text.data()) and the rows of its statements into `rows`, when it can be
// laid out from its bytes (blank lines included) and its end is in `text`.
// False leaves the line to the statement scanner.
bool read_ordinary_line(std::string_view text, PhysicalLine& line, LineBlockRows& rows);

// How the spacing reads the first line of a statement: after a line number
// its code may be crunched.
inline StatementSpacing::LineRole first_line_role(const char* base, const PhysicalLine& line) {
  const bool numbered = line.prefix_end != line.content_begin && is_digit(base[line.content_begin]);
  return numbered ? StatementSpacing::LineRole::first_numbered : StatementSpacing::LineRole::first;
}

// Appends to `out` the words of the ordinary line `line` of `text` (from its
// statement to its end, comment included) in the keyword case and spacing of
// `options`: what the layout writes of the line after its indentation.
void append_ordinary_words(std::string_view text, const PhysicalLine& line, const ModernOptions& options,
                           StatementSpacing& spacing, OutputBytes& out);

}  // namespace quillmar
