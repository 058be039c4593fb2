#include "console/curses_terminal.h"

#include <curses.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "console/signals.h"

namespace quillmar {

namespace {

// What a signal handler needs to put the terminal back without ncurses.
struct termios saved_modes;
char leave_sequence[128];
std::size_t leave_length = 0;

void remember_leave_sequence() {
  leave_length = 0;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* capability = tigetstr(const_cast<char*>(name));
    if (capability == nullptr || capability == reinterpret_cast<char*>(-1)) continue;
    std::size_t length = std::strlen(capability);
    if (leave_length + length >= sizeof leave_sequence) break;
    std::memcpy(leave_sequence + leave_length, capability, length);
    leave_length += length;
  }
}

void restore_from_signal() noexcept {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
  if (leave_length > 0) {
    ssize_t ignored = ::write(STDOUT_FILENO, leave_sequence, leave_length);
    (void)ignored;
  }
}

constexpr long redraw_interval_ns = 33'000'000;  // about 30 times a second
constexpr int key_poll_ms = 100;

long nanoseconds_between(const timespec& from, const timespec& to) {
  return (to.tv_sec - from.tv_sec) * 1'000'000'000L + (to.tv_nsec - from.tv_nsec);
}

}  // namespace

CursesTerminal::CursesTerminal() {
  ::tcgetattr(STDIN_FILENO, &saved_modes);
  initscr();
  active_ = true;
  remember_leave_sequence();
  set_terminal_restorer(restore_from_signal);
  cbreak();
  noecho();
  nonl();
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
    mvaddstr(0, 0, "quillmar needs a terminal of 80 columns and 25 rows.");
    mvaddstr(1, 0, "Please enlarge this one; the screen comes back at once.");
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
  clock_gettime(CLOCK_MONOTONIC_COARSE, &last_draw_);
}

Key CursesTerminal::read_key(const Screen& screen) {
  if (!drawn_once_ || drawn_version_ != screen.version()) draw(screen);
  for (;;) {
    int key = getch();
    throw_if_interrupted();
    if (key == KEY_RESIZE) {
      draw(screen);
      continue;
    }
    if (too_small_) continue;
    switch (key) {
      case ERR:
        continue;
      case 10:
      case 13:
      case KEY_ENTER:
        return {KeyKind::enter};
      case 8:
      case 127:
      case KEY_BACKSPACE:
      case KEY_LEFT:
        return {KeyKind::backspace};
      case 27:
        return {KeyKind::escape};
      default:
        if (key >= 32 && key <= 126) return {KeyKind::character, static_cast<char>(key)};
        return {KeyKind::ignored};
    }
  }
}

void CursesTerminal::screen_changed(const Screen& screen) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  if (nanoseconds_between(last_draw_, now) < redraw_interval_ns) return;
  // Let ncurses see a resize; keys typed while lines are processed are dropped.
  nodelay(stdscr, TRUE);
  while (getch() != ERR) {
  }
  timeout(key_poll_ms);
  draw(screen);
}

void CursesTerminal::finish(const Screen& screen) {
  if (!active_) return;
  draw(screen);
  restore();
  const std::string text = screen.final_text();
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t put = ::write(STDOUT_FILENO, data, left);
    if (put <= 0) return;
    data += put;
    left -= static_cast<std::size_t>(put);
  }
}

}  // namespace quillmar
