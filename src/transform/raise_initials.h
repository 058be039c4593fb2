// Raises the first letter of the line and every letter after a delimiter,
// outside double quotes. Nothing is lowered.
#pragma once

#include "console/text.h"

namespace quillmar {

void raise_initials(Text& line, int capitalise_initials);

}  // namespace quillmar
