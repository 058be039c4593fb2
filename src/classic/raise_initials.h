// Raises the first letter of the line and every letter after a delimiter,
// outside double quotes. Nothing is lowered.
#pragma once

#include "text/line_buffer.h"

namespace quillmar {

void raise_initials(LineBuffer& line, bool capitalise_initials);

}  // namespace quillmar
