// The two file names of a pass, as the dialogue settles them.
#pragma once

#include "text/text.h"

namespace quillmar {

struct FileNames {
  Text typed_input_name;  // as typed: its spelling is tried first on disk
  Text input_name;        // in upper case
  Text output_name;       // as typed, or derived from the input name
};

}  // namespace quillmar
