#include "dialogue/endings.h"

#include "files/failure.h"

namespace quillmar {

namespace {

void write_row(Screen& screen, std::string_view text) {
  screen.write_text(text);
  screen.end_row();
}

}  // namespace

int finish_run(Run& run) {
  write_row(run.screen, "Program Complete.");
  run.screen.end_row();
  run.files.end_program();
  return completed_exit_status;
}

int end_abnormally(Run& run) {
  write_row(run.screen, "Abnormal Termination.");
  run.files.end_program();
  return abnormal_exit_status;
}

int quit_at_user_request(Run& run) {
  run.screen.end_row();
  write_row(run.screen, "Program Ended At User Request.");
  return finish_run(run);
}

TrapOutcome on_run_error(Run& run, int error_code) {
  if (error_code == failure_code::text_too_long) {
    run.screen.end_row();
    return TrapOutcome::resume_line;
  }
  report_failure(run, error_code);
  return TrapOutcome::run_ended;
}

int report_failure(Run& run, int error_code) {
  run.screen.end_row();
  write_row(run.screen, "An Error Has Occurred : " + error_text(error_code));
  return end_abnormally(run);
}

}  // namespace quillmar
