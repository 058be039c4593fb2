#include "app/program.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "console/curses_terminal.h"
#include "console/headless_terminal.h"
#include "console/screen.h"
#include "console/signals.h"
#include "dialogue/run_program.h"
#include "lsp/language_server.h"
#include "platform/arguments.h"
#include "platform/standard_streams.h"

namespace quillmar {

namespace {

std::unique_ptr<Terminal> open_terminal() {
  using platform::is_terminal;
  using platform::standard_input;
  using platform::standard_output;
  if (is_terminal(standard_input) && is_terminal(standard_output)) return std::make_unique<CursesTerminal>();
  return std::make_unique<HeadlessTerminal>(standard_input, standard_output);
}

}  // namespace

int main_program(int argc, char** argv) {
  const StandardStreams streams = claim_standard_streams();
  const std::vector<std::string> arguments = platform::program_arguments(argc, argv);
  const std::size_t count = arguments.size();
  // The language server has no terminal to put back: signals keep their
  // default actions.
  // Some clients add --stdio, the only channel the server has.
  const bool language_server = (count == 2 || (count == 3 && arguments[2] == "--stdio")) && arguments[1] == "--lsp";
  if (language_server) return lsp::serve_language_client(streams.input, streams.output);
  install_signal_handlers();
  if (count > 1) {
    try {
      RunEnvironment environment;
      environment.no_color = std::getenv("NO_COLOR") != nullptr;
      return run_command_line(std::vector<std::string>(arguments.begin() + 1, arguments.end()), streams, environment);
    } catch (const Interrupted&) {
      return interrupted_exit_status;
    }
  }
  Screen screen;
  std::unique_ptr<Terminal> terminal = open_terminal();
  int status;
  try {
    status = run_program(screen, *terminal);
  } catch (const Interrupted&) {
    status = interrupted_exit_status;
  } catch (const HungUp&) {
    // No terminal to show the final screen on: it is only put back.
    return hung_up_exit_status;
  }
  // A final screen that nobody could be shown is a failed run.
  if (!terminal->finish(screen) && status == 0) status = 1;
  return status;
}

}  // namespace quillmar
