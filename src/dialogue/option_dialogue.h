// The note block, up to six option questions and the ready question.
#pragma once

#include "dialogue/run.h"

namespace quillmar {

enum class ReadyAnswer { go, restart, quit };

// Sets run.options afresh and returns what the user wants next.
ReadyAnswer ask_options(Run& run);

}  // namespace quillmar
