/*
 * Asks for both file names and, when the output name is left empty, derives it from the
 * upper-cased input name.
 */
#include "dialogue/file_naming.h"

#include "console/line_entry.h"

namespace quillmar {

namespace {
constexpr std::string_view input_prompt = "Input Filename (With Full Path) : ";
constexpr std::string_view output_prompt = "Output Filename (With Full Path) : ";
constexpr int output_echo_column = static_cast<int>(output_prompt.size()) + 1;
constexpr std::string_view default_name = "DEFAULT.STR";
}  // namespace

Text derive_output_name(std::string_view input_name) {
  // The first dot decides, even one in a folder name: in "A.B.BAS" it is at 1, and 1 + 4 is not
  // the size 7, so the result is "DEFAULT.STR".
  const auto dot = input_name.find('.');
  if (dot == std::string_view::npos) return Text(input_name) + ".STR";
  if (dot + 4 == input_name.size()) {
    Text built = Text(input_name.substr(0, dot + 1)) + "STR";
    // "PROG.STR" would give itself back, so an equal name falls through to the default instead.
    if (built != input_name) return built;
  }
  if (input_name != default_name) return Text(default_name);
  return Text();
}

std::optional<FileNames> ask_file_names(Run& run) {
  Screen& screen = run.screen;
  FileNames names;
  screen.move_cursor(4, 1);
  names.typed_input_name = enter_line(screen, run.terminal, input_prompt);
  if (names.typed_input_name.empty()) return std::nullopt;
  names.input_name = upper_text(names.typed_input_name);

  screen.move_cursor(5, 1);
  names.output_name = enter_line(screen, run.terminal, output_prompt);
  if (!names.output_name.empty()) return names;

  // The upper-case spelling lets "prog.bas" become "PROG.STR" and makes the comparisons with "STR"
  // and the default name work for any typed case.
  names.output_name = derive_output_name(names.input_name);
  screen.move_cursor(5, output_echo_column);
  if (names.output_name.empty()) {
    screen.write_message("You Must Supply An Output Name.");
    screen.end_row();
    return std::nullopt;
  }
  screen.write_message(names.output_name);
  return names;
}

}  // namespace quillmar
