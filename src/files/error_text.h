// The text of a failure as the dialogue shows it, after "An Error Has
// Occurred : ": words for the codes that have them, the number text (a blank
// and the digits) for every other.
#pragma once

#include <string>

#include "failure/failure.h"

namespace quillmar {

std::string error_text(FailureCode code);

}  // namespace quillmar
