// The two file names of a pass, and the output name derived from the input's.
#pragma once

#include <optional>
#include <string_view>

#include "dialogue/file_names.h"
#include "dialogue/run.h"
#include "text/text.h"

namespace quillmar {

// "PROG" gives "PROG.STR", "PROG.BAS" gives "PROG.STR", any other name
// "DEFAULT.STR"; empty when the input is "DEFAULT.STR" itself.
Text derive_output_name(std::string_view input_name);

// Asks both names on rows 4 and 5; nothing when no name can be had (an
// empty input name, or no output name to derive), and the pass ends.
std::optional<FileNames> ask_file_names(Run& run);

}  // namespace quillmar
