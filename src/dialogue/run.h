// The values that live for one pass of the run.
#pragma once

#include "classic/options.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "dialogue/file_names.h"
#include "files/file_table.h"
#include "text/decimal_count.h"
#include "text/text.h"

namespace quillmar {

inline constexpr int input_file = 1;
inline constexpr int output_file = 2;

struct Run {
  Run(Screen& screen_in, Terminal& terminal_in) : screen(screen_in), terminal(terminal_in) {}

  Screen& screen;
  Terminal& terminal;
  FileTable files;
  FileNames names;
  Options options;
  DecimalCount line_count;  // of the lines laid out, once they all are
  int progress_row = 0;
};

}  // namespace quillmar
