// The ways a run ends, and the trap that turns a failure into a message.
#pragma once

#include <string>

#include "dialogue/run.h"
#include "failure/failure.h"

namespace quillmar {

inline constexpr int completed_exit_status = 0;
inline constexpr int abnormal_exit_status = 1;

// "Program Complete.", an empty row, the files closed.
int finish_run(Run& run);
// "Abnormal Termination.", the files closed.
int end_abnormally(Run& run);
// An empty row, "Program Ended At User Request.", then the normal finish.
int quit_at_user_request(Run& run);

// The trap of the dialogue: ends the screen row, shows "An Error Has
// Occurred : " with the error text and ends the run abnormally.
int report_failure(Run& run, FailureCode code);

}  // namespace quillmar
