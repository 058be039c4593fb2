// The main loop: every input line through the line steps to the output.
#pragma once

#include "dialogue/run.h"

namespace quillmar {

// "Line : " and the count on the progress row.
void show_progress(Run& run);
// "Lines Processed : " and the count, over the last progress text.
void show_summary(Run& run);

// Expects both files open and the counters at 0; returns at the input's end.
void process_lines(Run& run);

}  // namespace quillmar
