#include "dialogue/run_program.h"

#include <new>

#include "dialogue/endings.h"
#include "dialogue/file_naming.h"
#include "dialogue/main_loop.h"
#include "dialogue/option_dialogue.h"
#include "dialogue/run.h"
#include "failure/failure.h"
#include "files/file_identity.h"

namespace quillmar {

namespace {

// How a pass ends: the user asked to start over, or the run ended with a status.
struct PassOutcome {
  bool restart = false;
  int status = abnormal_exit_status;
};

// Opens both files, lays out every line, closes both and shows the summary.
int process_file(Run& run) {
  run.files.open_for_reading(input_file, run.names.typed_input_name);
  const std::optional<FileIdentity> screen_file = run.terminal.screen_file();
  if (screen_file && identity_of_descriptor(run.files.input(input_file).fd()) == screen_file) {
    run.terminal.withhold_screen();
    fail(FailureCode::output_is_input);
  }
  run.files.open_for_writing(output_file, run.names.output_name);
  process_lines(run);
  run.files.close_file(input_file);
  run.files.close_file(output_file);
  show_summary(run);
  return finish_run(run);
}

PassOutcome run_pass(Run& run) {
  Screen& screen = run.screen;
  screen.clear_screen();
  screen.move_cursor(1, 1);
  screen.write_message(banner);
  screen.move_cursor(2, 1);
  screen.write_message(notice);

  std::optional<FileNames> names = ask_file_names(run);
  if (!names) return {.status = end_abnormally(run)};
  run.names = std::move(*names);
  switch (ask_options(run)) {
    case ReadyAnswer::restart: return {.restart = true};
    case ReadyAnswer::quit: return {.status = quit_at_user_request(run)};
    case ReadyAnswer::go: break;
  }
  run.progress_row = screen.cursor_row() + 1;
  return {.status = process_file(run)};
}

// The one trap of the dialogue, for every failure that reaches the top of a
// pass. A failure while the message is being shown is not trapped again; the
// run ends with what it has.
int trap(Run& run, FailureCode code) {
  try {
    return report_failure(run, code);
  } catch (...) {
    run.files.end_program();
  }
  return abnormal_exit_status;
}

}  // namespace

int run_program(Screen& screen, Terminal& terminal) {
  for (;;) {
    Run run(screen, terminal);
    try {
      const PassOutcome outcome = run_pass(run);
      if (!outcome.restart) return outcome.status;
    } catch (const Failure& failure) {
      return trap(run, failure.code());
    } catch (const std::bad_alloc&) {
      return trap(run, FailureCode::out_of_memory);
    }
  }
}

}  // namespace quillmar
