// Forces the code to upper or lower case, leaving text between double quotes alone.
#pragma once

#include "text/line_buffer.h"

namespace quillmar {

void convert_code_case(LineBuffer& line, int code_case);

}  // namespace quillmar
