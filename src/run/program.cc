/*
 * Runs the program on a terminal picked by whether standard input and output are both interactive,
 * and turns an interrupt into an exit status.
 */
#include "run/program.h"

#include <unistd.h>

#include <memory>

#include "console/curses_terminal.h"
#include "console/headless_terminal.h"
#include "console/screen.h"
#include "console/signals.h"
#include "run/run_program.h"

namespace quillmar {

namespace {

std::unique_ptr<Terminal> open_terminal() {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return std::make_unique<CursesTerminal>();
  return std::make_unique<HeadlessTerminal>(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace

int main_program(int, char**) {
  install_signal_handlers();
  Screen screen;
  std::unique_ptr<Terminal> terminal = open_terminal();
  int status;
  try {
    status = run_program(screen, *terminal);
  } catch (const Interrupted&) {
    status = interrupted_exit_status;
  }
  // Reached after an interrupt too, as the catch above only sets the status.
  terminal->finish(screen);
  return status;
}

}  // namespace quillmar
