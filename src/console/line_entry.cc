/*
 * Collects keys into a line, echoing them on the screen, until Enter or the end of the input, and
 * then cuts the first field out of it.
 */
#include "console/line_entry.h"

namespace quillmar {

Text first_field(std::string_view typed) {
  auto start = typed.find_first_not_of(' ');
  if (start == std::string_view::npos) return Text();
  typed.remove_prefix(start);
  if (typed.front() == '"') {
    typed.remove_prefix(1);
    // Without a closing quote find gives npos, and substr then takes the whole rest.
    return Text(typed.substr(0, typed.find('"')));
  }
  return Text(typed.substr(0, typed.find(',')));
}

Text enter_line(Screen& screen, Terminal& terminal, std::string_view prompt) {
  screen.put_text(prompt);
  Text typed;
  typed.reserve(entry_limit);
  for (;;) {
    Key key = terminal.read_key(screen);
    switch (key.kind) {
      case KeyKind::character:
        // Characters past the limit are neither kept nor echoed, so each erase_back below removes
        // a character that was really shown.
        if (typed.size() < entry_limit) {
          typed.push_back(key.character);
          screen.put_char(key.character);
        }
        break;
      case KeyKind::backspace:
        if (!typed.empty()) {
          typed.pop_back();
          screen.erase_back();
        }
        break;
      case KeyKind::escape:
        while (!typed.empty()) {
          typed.pop_back();
          screen.erase_back();
        }
        break;
      case KeyKind::enter:
      case KeyKind::input_ended: screen.end_row(); return first_field(typed);
      case KeyKind::ignored: break;
    }
  }
}

}  // namespace quillmar
