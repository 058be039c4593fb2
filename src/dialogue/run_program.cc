#include "dialogue/run_program.h"

#include <new>

#include "files/failure.h"
#include "files/file_identity.h"
#include "dialogue/endings.h"
#include "dialogue/file_naming.h"
#include "dialogue/main_loop.h"
#include "dialogue/option_dialogue.h"
#include "dialogue/run.h"

namespace quillmar {

namespace {

enum class PassEnd { restart, ended };

// Opens both files, lays out every line, closes both and shows the summary.
int process_file(Run& run) {
  run.files.open_for_reading(input_file, run.typed_input_name);
  const std::optional<FileIdentity> screen_file = run.terminal.screen_file();
  if (screen_file && identity_of_descriptor(run.files.input(input_file).fd()) == screen_file) {
    run.terminal.withhold_screen();
    fail(failure_code::output_is_input);
  }
  run.files.open_for_writing(output_file, run.output_name);
  run.block = BlockState{};
  run.line_count.set(0);
  process_lines(run);
  run.files.close_file(input_file);
  run.files.close_file(output_file);
  show_summary(run);
  return finish_run(run);
}

// One pass; `status` is set when the run ended in it.
PassEnd run_pass(Run& run, int& status) {
  Screen& screen = run.screen;
  screen.clear_screen();
  screen.move_cursor(1, 1);
  screen.write_text(banner);
  screen.end_row();
  screen.move_cursor(2, 1);
  screen.write_text(notice);
  screen.end_row();

  if (ask_file_names(run) == NamesAnswer::missing) {
    status = abnormal_exit_status;
    return PassEnd::ended;
  }
  switch (ask_options(run)) {
    case ReadyAnswer::restart:
      return PassEnd::restart;
    case ReadyAnswer::quit:
      status = quit_at_user_request(run);
      return PassEnd::ended;
    case ReadyAnswer::go:
      break;
  }
  run.progress_row = screen.cursor_row() + 1;
  status = process_file(run);
  return PassEnd::ended;
}

// The trap for a failure that reaches the top of the pass: no line is left
// to go on with, so even code 15 ends the run with its message. A failure
// while the message is being shown is not trapped again; the run ends with
// what it has.
int trap(Run& run, int error_code) {
  try {
    report_failure(run, error_code);
  } catch (...) {
    run.files.end_program();
  }
  return abnormal_exit_status;
}

}  // namespace

int run_program(Screen& screen, Terminal& terminal) {
  for (;;) {
    Run run(screen, terminal);
    int status = abnormal_exit_status;
    try {
      if (run_pass(run, status) == PassEnd::ended) return status;
    } catch (const Failure& failure) {
      return trap(run, failure.error_code());
    } catch (const std::bad_alloc&) {
      return trap(run, failure_code::out_of_memory);
    }
  }
}

}  // namespace quillmar
