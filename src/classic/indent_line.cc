#include "classic/indent_line.h"

#include <cstdint>

#include "failure/failure.h"

namespace quillmar {

namespace {

// clang-format off
enum class BlockKeyword {
  block_if,      // IF ... THEN with nothing after THEN
  end_select,
  end_if,
  for_loop,      // "FOR "
  next_loop,
  while_loop,    // "WHILE "
  wend,
  do_loop,       // "DO "
  loop_end,      // "LOOP "
  sub_unit,
  function_unit, // FUNCTION or DEF FN
  end_unit,      // END FUNCTION, END DEF, END SUB
  select_case,
  case_line,
  else_line,     // ELSE, ELSEIF, ELSE IF
  jump,          // CALL, GOTO, GOSUB
  none,
};
// clang-format on

bool ends_with_then(std::string_view line) {
  if (line.size() < 4) return false;
  std::string_view tail = line.substr(line.size() - 4);
  return upper_char(tail[0]) == 'T' && upper_char(tail[1]) == 'H' && upper_char(tail[2]) == 'E' &&
         upper_char(tail[3]) == 'N';
}

// True when the line begins with `keyword` (given in upper case), letters
// compared in upper case.
template <std::size_t size>
bool starts_with_keyword(std::string_view line, const char (&keyword)[size]) {
  constexpr std::size_t length = size - 1;
  if (line.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (upper_char(line[i]) != keyword[i]) return false;
  }
  return true;
}

// The keyword at the line's start, compared in upper case with no regard to
// word ends. No keyword begins with another, so at most one can match; the
// first letter only narrows the comparisons.
BlockKeyword match_keyword(std::string_view line) {
  if (line.empty()) return BlockKeyword::none;
  auto starts = [line](const auto& keyword) { return starts_with_keyword(line, keyword); };
  switch (upper_char(line[0])) {
    case 'I':
      if (starts("IF") && ends_with_then(line)) return BlockKeyword::block_if;
      break;
    case 'E':
      if (starts("END SELECT")) return BlockKeyword::end_select;
      if (starts("END IF")) return BlockKeyword::end_if;
      if (starts("END FUNCTION") || starts("END DEF") || starts("END SUB")) {
        return BlockKeyword::end_unit;
      }
      if (starts("ELSE")) return BlockKeyword::else_line;
      break;
    case 'F':
      if (starts("FOR ")) return BlockKeyword::for_loop;
      if (starts("FUNCTION")) return BlockKeyword::function_unit;
      break;
    case 'N':
      if (starts("NEXT")) return BlockKeyword::next_loop;
      break;
    case 'W':
      if (starts("WHILE ")) return BlockKeyword::while_loop;
      if (starts("WEND")) return BlockKeyword::wend;
      break;
    case 'D':
      if (starts("DO ")) return BlockKeyword::do_loop;
      if (starts("DEF FN")) return BlockKeyword::function_unit;
      break;
    case 'L':
      if (starts("LOOP ")) return BlockKeyword::loop_end;
      break;
    case 'S':
      if (starts("SUB")) return BlockKeyword::sub_unit;
      if (starts("SELECT CASE")) return BlockKeyword::select_case;
      break;
    case 'C':
      if (starts("CASE")) return BlockKeyword::case_line;
      if (starts("CALL")) return BlockKeyword::jump;
      break;
    case 'G':
      if (starts("GOTO") || starts("GOSUB")) return BlockKeyword::jump;
      break;
    default: break;
  }
  return BlockKeyword::none;
}

// Puts `width` blanks in front of the line. A negative width (blocks that do
// not pair up) or a line that would pass the text limit raises code 15 and
// leaves the line as it is; the row's changes after the prefix are then
// skipped, as the failure unwinds past them.
[[gnu::always_inline]] inline void put_prefix(LineBuffer& line, std::int64_t width) {
  if (width < 0 || line.size() > text_limit || static_cast<std::uint64_t>(width) > text_limit - line.size()) {
    fail(FailureCode::text_too_long);
  }
  line.put_blanks_in_front(static_cast<std::size_t>(width));
}

// Openers stand one step deeper than the level before them and their bodies
// two steps deeper; closers (a negative step) mirror that.
[[gnu::always_inline]] inline void shift_block(LineBuffer& line, BlockState& state, std::int64_t step) {
  put_prefix(line, state.indent + step);
  state.indent += 2 * step;
}

}  // namespace

void write_spacer_line(TextSink& output, std::string_view line_end) {
  output.write(" ");
  output.write(line_end);
}

void indent_plain(LineBuffer& line, BlockState& state) {
  // A line without a keyword puts a level left below 0 by closers back to 0.
  if (state.indent < 0) state.indent = 0;
  put_prefix(line, state.indent);
}

void indent_line(LineBuffer& line, BlockState& state, TextSink& output, std::string_view line_end) {
  switch (match_keyword(line)) {
    case BlockKeyword::block_if:
      state.else_column = 0;
      shift_block(line, state, 2);
      return;
    case BlockKeyword::end_select:
      // The level after the block is the END SELECT line's own width.
      put_prefix(line, state.case_column - 3);
      state.indent = state.case_column - 3;
      state.case_column = 0;
      return;
    case BlockKeyword::end_if:
      // Raised first so that an END IF line never fails.
      if (state.indent < 2) state.indent = 2;
      shift_block(line, state, -2);
      state.else_column = 0;
      return;
    case BlockKeyword::for_loop: shift_block(line, state, 4); return;
    case BlockKeyword::next_loop: shift_block(line, state, -4); return;
    case BlockKeyword::while_loop:
    case BlockKeyword::do_loop:
    case BlockKeyword::select_case:
      // SELECT CASE leaves the CASE column to its first CASE line.
      shift_block(line, state, 2);
      return;
    case BlockKeyword::wend:
    case BlockKeyword::loop_end: shift_block(line, state, -2); return;
    case BlockKeyword::sub_unit:
      // A SUB body stands one blank in; the separator goes out ahead of the SUB line.
      state.indent = 0;
      put_prefix(line, 0);
      state.indent = 1;
      write_spacer_line(output, line_end);
      return;
    case BlockKeyword::function_unit:
      state.indent = 0;
      put_prefix(line, 0);
      write_spacer_line(output, line_end);
      return;
    case BlockKeyword::end_unit:
      state.indent = 0;
      put_prefix(line, 0);
      return;
    case BlockKeyword::case_line:
      // The first CASE line of a block fixes the CASE column one blank deeper
      // than the block's body, and the body one blank deeper still.
      if (state.case_column == 0) {
        state.case_column = state.indent + 1;
        state.indent = state.case_column + 1;
      }
      put_prefix(line, state.case_column);
      return;
    case BlockKeyword::else_line:
      // ELSE stands one blank shallower than the body of its IF.
      if (state.else_column == 0) state.else_column = state.indent - 1;
      put_prefix(line, state.else_column);
      return;
    case BlockKeyword::jump: put_prefix(line, state.indent + 2); return;
    case BlockKeyword::none: indent_plain(line, state); return;
  }
}

}  // namespace quillmar
