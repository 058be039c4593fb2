// The main loop: every input line through the line steps to the output.
#pragma once

#include "dialogue/run.h"

namespace quillmar {

// "Line : " and `count_text`, the line count's number text, on the progress row.
void show_progress(Run& run, std::string_view count_text);
// "Lines Processed : " and the run's line count, over the last progress text.
void show_summary(Run& run);

// Expects both files open; lays out every line of the input into the output
// through the one layout entry, with the progress row, and returns at the
// input's end with the line count set.
void process_lines(Run& run);

}  // namespace quillmar
