/*
 * Shows the closing messages of a run and returns its exit status; the user's quit and the trapped
 * failure each add their own message, then hand over to one of the two basic endings.
 */
#include "dialogue/endings.h"

#include "failure/failure.h"
#include "files/error_text.h"

namespace quillmar {

int finish_run(Run& run) {
  run.screen.write_message("Program Complete.");
  run.screen.end_row();
  run.files.end_program();
  return completed_exit_status;
}

int end_abnormally(Run& run) {
  run.screen.write_message("Abnormal Termination.");
  run.files.end_program();
  return abnormal_exit_status;
}

int quit_at_user_request(Run& run) {
  run.screen.end_row();
  run.screen.write_message("Program Ended At User Request.");
  // A quit counts as a completed run, so the status is 0.
  return finish_run(run);
}

int report_failure(Run& run, FailureCode code) {
  run.screen.end_row();
  run.screen.write_message("An Error Has Occurred : " + error_text(code));
  return end_abnormally(run);
}

}  // namespace quillmar
