// The two file names of a pass, and the output name derived from the input's.
#pragma once

#include <string_view>

#include "text/text.h"
#include "dialogue/run.h"

namespace quillmar {

// "PROG" gives "PROG.STR", "PROG.BAS" gives "PROG.STR", any other name
// "DEFAULT.STR"; empty when the input is "DEFAULT.STR" itself.
Text derive_output_name(std::string_view input_name);

enum class NamesAnswer { given, missing };

// Asks both names on rows 4 and 5. When no name can be had, the run has
// already been ended abnormally.
NamesAnswer ask_file_names(Run& run);

}  // namespace quillmar
