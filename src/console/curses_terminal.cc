#include "console/curses_terminal.h"

#include <curses.h>

#include <cstring>
#include <string>

#include "console/signals.h"
#include "platform/console.h"
#include "platform/file_io.h"
#include "platform/standard_streams.h"

namespace quillmar {

namespace {

// What a signal handler needs to put the terminal back without ncurses, with
// the modes that platform::save_terminal_modes keeps.
char leave_sequence[128];
std::size_t leave_length = 0;

void remember_leave_sequence() {
  leave_length = 0;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* capability = tigetstr(const_cast<char*>(name));
    // (char*)-1 is how terminfo says the name is not a string capability.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (capability == nullptr || capability == reinterpret_cast<char*>(-1)) continue;
    std::size_t length = std::strlen(capability);
    if (leave_length + length >= sizeof leave_sequence) break;
    // The sequence is written by its length, so it carries no NUL.
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
    std::memcpy(leave_sequence + leave_length, capability, length);
    leave_length += length;
  }
}

void restore_from_signal() noexcept {
  platform::restore_terminal_modes(platform::standard_input);
  if (leave_length > 0) platform::write_once(platform::standard_output, leave_sequence, leave_length);
}

constexpr std::int64_t redraw_interval_ns = 33'000'000;  // about 30 times a second
constexpr int key_poll_ms = 100;

// The notice for a terminal smaller than the screen, one paragraph a row,
// each broken between words to fit `width` columns. Only what fits `height` rows shows.
void draw_size_notice(int width, int height) {
  const std::string paragraphs[] = {
      "quillmar needs a terminal of " + std::to_string(screen_columns) + " columns and " + std::to_string(screen_rows) +
          " rows.",
      "This one has " + std::to_string(width) + " columns and " + std::to_string(height) + " rows.",
      "Please enlarge it; the screen comes back at once.",
  };
  // The last column stays free, so that no row runs into the terminal's margin.
  const std::size_t fit = width > 1 ? static_cast<std::size_t>(width - 1) : 1;
  int row = 0;
  for (const std::string& paragraph : paragraphs) {
    std::size_t start = 0;
    while (start < paragraph.size() && row < height) {
      std::size_t end = paragraph.size();
      if (end - start > fit) {
        end = paragraph.rfind(' ', start + fit);
        if (end == std::string::npos || end <= start) end = start + fit;  // a word longer than a row
      }
      mvaddnstr(row++, 0, paragraph.data() + start, static_cast<int>(end - start));
      start = end;
      while (start < paragraph.size() && paragraph[start] == ' ') ++start;
    }
  }
}

// The key of an SS3 sequence (Esc O and one byte) that the terminal
// description may not name: in keypad mode the keypad's Enter, digits and
// signs come this way, and so may the Left arrow.
Key keypad_key(int final_byte) {
  if (final_byte == 'M') return {KeyKind::enter};
  if (final_byte == 'D') return {KeyKind::backspace};
  if (final_byte >= 'p' && final_byte <= 'y') return {KeyKind::character, static_cast<char>('0' + (final_byte - 'p'))};
  if (final_byte >= 'j' && final_byte <= 'o') return {KeyKind::character, "*+,-./"[final_byte - 'j']};
  if (final_byte == 'X') return {KeyKind::character, '='};
  return {KeyKind::ignored};
}

// What an Esc begins. ncurses turns every sequence that the terminal
// description names into a key of its own; what comes here is a lone Esc or
// a sequence that it does not know (Ctrl with an arrow, Alt with a function
// key, the keypad in keypad mode, ...), handed over byte by byte right after
// the Esc. A sequence is read whole, so that none of its bytes is typed.
Key key_after_escape() {
  nodelay(stdscr, TRUE);
  Key key{KeyKind::escape};
  const int next = getch();
  if (next == '[') {  // CSI: parameter and intermediate bytes, then one final byte
    bool plain = true;
    int c = getch();
    for (; c >= 0x20 && c <= 0x3f; c = getch()) plain = false;
    if (c >= 0x40 && c <= 0x7e) {
      key = (plain && c == 'D') ? Key{KeyKind::backspace} : Key{KeyKind::ignored};
    } else {
      if (c != ERR) ungetch(c);
      key = {KeyKind::ignored};
    }
  } else if (next == 'O') {  // SS3: one more byte
    const int c = getch();
    if (c >= 0x40 && c <= 0x7e) {
      key = keypad_key(c);
    } else {
      if (c != ERR) ungetch(c);
      key = {KeyKind::ignored};
    }
  } else if (next != ERR) {
    ungetch(next);  // Esc, then a key of its own
  }
  timeout(key_poll_ms);
  return key;
}

bool terminal_hung_up() {
  return platform::wait_for_input(platform::standard_input, 0).state == platform::InputState::hung_up;
}

}  // namespace

CursesTerminal::CursesTerminal() {
  platform::save_terminal_modes(platform::standard_input);
  initscr();
  active_ = true;
  remember_leave_sequence();
  set_terminal_restorer(restore_from_signal);
  cbreak();
  noecho();
  nonl();
  // Ctrl-S and Ctrl-Q are keys like the others: without this the terminal
  // driver would take them for flow control, and Ctrl-S would freeze the view.
  if (platform::stop_flow_control(platform::standard_input) == 0) {
    def_prog_mode();  // so that ncurses keeps it when it sets the mode again
  }
  keypad(stdscr, TRUE);
  set_escdelay(25);
  timeout(key_poll_ms);
  curs_set(1);
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::restore() {
  if (!active_) return;
  active_ = false;
  curs_set(1);
  endwin();
  set_terminal_restorer(nullptr);
}

void CursesTerminal::draw(const Screen& screen) {
  too_small_ = LINES < screen_rows || COLS < screen_columns;
  erase();
  if (too_small_) {
    draw_size_notice(COLS, LINES);
    curs_set(0);
  } else {
    for (int row = 1; row <= screen_rows; ++row) {
      std::string_view cells = screen.row_text(row);
      for (int column = 0; column < screen_columns; ++column) {
        unsigned char c = static_cast<unsigned char>(cells[static_cast<std::size_t>(column)]);
        mvaddch(row - 1, column, (c >= 32 && c < 127) ? c : ' ');
      }
    }
    move(screen.cursor_row() - 1, screen.cursor_column() - 1);
    curs_set(1);
  }
  refresh();
  drawn_version_ = screen.version();
  drawn_once_ = true;
  last_draw_ns_ = platform::coarse_clock_nanoseconds();
}

Key CursesTerminal::read_key(const Screen& screen) {
  if (!drawn_once_ || drawn_version_ != screen.version()) draw(screen);
  for (;;) {
    int key = getch();
    throw_if_interrupted();
    if (key == ERR) {
      // No key before the poll timeout, or no terminal any more. A terminal
      // that has hung up gives no answer, not even an empty one: the run
      // ends at once (a SIGHUP that is not ignored has ended it already).
      if (terminal_hung_up()) throw HungUp{};
      continue;
    }
    if (key == KEY_RESIZE) {
      draw(screen);
      continue;
    }
    if (too_small_) continue;
    switch (key) {
      case 10:
      case 13:
      case KEY_ENTER: return {KeyKind::enter};
      case 8:
      case 127:
      case KEY_BACKSPACE:
      case KEY_LEFT: return {KeyKind::backspace};
      case 27: return key_after_escape();
      default:
        if (key >= 32 && key <= 126) return {KeyKind::character, static_cast<char>(key)};
        return {KeyKind::ignored};
    }
  }
}

void CursesTerminal::screen_changed(const Screen& screen) {
  if (platform::coarse_clock_nanoseconds() - last_draw_ns_ < redraw_interval_ns) return;
  // Let ncurses see a resize; keys typed while lines are processed are dropped.
  nodelay(stdscr, TRUE);
  while (getch() != ERR) {
  }
  timeout(key_poll_ms);
  if (terminal_hung_up()) throw HungUp{};
  draw(screen);
}

bool CursesTerminal::finish(const Screen& screen) {
  if (!active_) return true;
  draw(screen);
  restore();
  return write_final_screen(platform::standard_output, screen);
}

}  // namespace quillmar
