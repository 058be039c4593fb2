// The ways a run ends, and the trap that turns a failure into a message.
#pragma once

#include <string>

#include "dialogue/run.h"

namespace quillmar {

inline constexpr int completed_exit_status = 0;
inline constexpr int abnormal_exit_status = 1;

// "Program Complete.", an empty row, the files closed.
int finish_run(Run& run);
// "Abnormal Termination.", the files closed.
int end_abnormally(Run& run);
// An empty row, "Program Ended At User Request.", then the normal finish.
int quit_at_user_request(Run& run);

enum class TrapOutcome { resume_line, run_ended };

// Ends the screen row, then for code 15 lets the current line go on at case
// conversion; for every other code shows the message and ends the run.
TrapOutcome on_run_error(Run& run, int error_code);

// Ends the screen row, shows "An Error Has Occurred : " with the error text
// and ends the run abnormally, whatever the code: for a failure that has no
// line to go on with.
int report_failure(Run& run, int error_code);

}  // namespace quillmar
