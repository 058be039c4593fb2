#pragma once

// The settings of the modern layout: one indentation step, the letter case of
// reserved words, how many empty lines may stand together, the line ends and
// the blanks inside lines.

namespace quillmar {

enum class KeywordCase { keep, upper, lower, title };

// as_input: every line ends as the input's first line written does (empty
// lines at the start go, and do not count); CR LF when that has no line end.
enum class LineEnding { as_input, crlf, lf };

// keep: the blanks inside lines stay as written. normal: one spacing of
// operators, separators and parentheses (spacing.h).
enum class Spacing { keep, normal };

// step: a statement's continuation lines keep their alignment, at least one
// step right of its first line. align: each is aligned as VBA editors do:
// after the innermost bracket the line before leaves open, else under the
// first token after an assignment's `=`, else under the first argument
// after the statement's keyword.
enum class Continuation { step, align };

struct ModernOptions {
  int indent_size = 4;            // 0 to 16 blanks a step
  bool indent_with_tabs = false;  // one tab a step
  KeywordCase keywords = KeywordCase::keep;
  int blank_lines = 2;      // longest run of empty lines kept
  bool indent_case = true;  // CASE lines one step inside SELECT
  // The statements of a SUB, FUNCTION, PROPERTY, OPERATOR, CONSTRUCTOR or
  // DESTRUCTOR one step in, or at the procedure's own level (as QB64's
  // editor can lay them out).
  bool indent_sub = true;
  Continuation continuation = Continuation::step;
  LineEnding line_ends = LineEnding::as_input;
  // No empty line is added or removed, and none is trimmed at the start or
  // the end, so output line N is input line N: for laying out a range of an
  // editor's buffer.
  bool keep_every_line = false;
  Spacing spacing = Spacing::keep;
};

}  // namespace quillmar
