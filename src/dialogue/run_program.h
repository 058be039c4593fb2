// The run from the cleared screen to one of its endings.
#pragma once

#include "console/screen.h"
#include "console/terminal.h"

namespace quillmar {

inline constexpr std::string_view banner = "Basic Source Code Structuring Program - Quillmar.Exe Version 2.1";
inline constexpr std::string_view notice =
    "Indents BASIC source by its blocks; can set case, drop comments, number lines.";

// Runs passes until the run ends; returns the exit status.
int run_program(Screen& screen, Terminal& terminal);

}  // namespace quillmar
