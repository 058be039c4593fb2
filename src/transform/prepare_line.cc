#include "transform/prepare_line.h"

namespace quillmar {

namespace {

bool carries_no_layout(char c) { return c == ' ' || c == '\t' || c == '"'; }

bool is_whole_line_comment(std::string_view line) {
  return (!line.empty() && line.front() == '\'') || starts_with_upper(line, "REM ");
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True when the text at `at` begins a statement: only blanks stand between it
// and the line's start, a ":" or a leading line number.
bool starts_statement(std::string_view line, std::size_t at) {
  while (at > 0 && line[at - 1] == ' ') --at;
  if (at == 0 || line[at - 1] == ':') return true;
  for (std::size_t i = 0; i < at; ++i) {
    if (!is_digit(line[i])) return false;
  }
  return true;
}

}  // namespace

long comment_start(std::string_view line) {
  // Most lines hold neither mark and need no walk.
  if (line.find('\'') == std::string_view::npos && line.find("REM") == std::string_view::npos) {
    return 0;
  }
  // A comment mark inside a string is text, and "REM" counts only as the
  // first word of a statement, so PREMIUM or X$ = "REM" are left alone.
  bool inside_quotes = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      inside_quotes = !inside_quotes;
    } else if (!inside_quotes) {
      if (c == '\'') return static_cast<long>(i) + 1;
      if (c == 'R' && line.substr(i, 3) == "REM" && starts_statement(line, i)) {
        return static_cast<long>(i) + 1;
      }
    }
  }
  return 0;
}

LineOutcome prepare_line(Text& line, int comment_action) {
  std::size_t stripped = 0;
  while (stripped < line.size() && carries_no_layout(line[stripped])) ++stripped;
  line.erase(0, stripped);

  if (is_whole_line_comment(line)) {
    switch (comment_action) {
      case -1:
        return LineOutcome::dropped;
      case 1:
        make_upper(line);
        break;
      case 2:
        make_lower(line);
        break;
      default:
        break;
    }
    return LineOutcome::comment_line;
  }

  if (comment_action != -1 && comment_action != 1 && comment_action != 2) {
    return LineOutcome::code_line;
  }
  const long start = comment_start(line);
  if (start == 0) return LineOutcome::code_line;
  // The blanks in front of the comment mark belong to the code part.
  const auto code_length = static_cast<std::size_t>(start - 1);
  if (comment_action == -1) {
    line.resize(code_length);
  } else if (comment_action == 1) {
    make_upper(line.data() + code_length, line.data() + line.size());
  } else {
    make_lower(line.data() + code_length, line.data() + line.size());
  }
  return LineOutcome::code_line;
}

}  // namespace quillmar
