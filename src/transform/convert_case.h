// Forces the code to upper or lower case, leaving text between double quotes alone.
#pragma once

#include "console/text.h"

namespace quillmar {

void convert_code_case(Text& line, int code_case);

}  // namespace quillmar
