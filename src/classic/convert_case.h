// Forces the code to upper or lower case, leaving text between double quotes alone.
#pragma once

#include "classic/options.h"
#include "text/line_buffer.h"

namespace quillmar {

void convert_code_case(LineBuffer& line, CodeCase code_case);

}  // namespace quillmar
