// Keyboard line entry with echo: the prompt, the typed line, and back the
// first comma-separated field of it.
#pragma once

#include <string_view>

#include "console/screen.h"
#include "console/terminal.h"
#include "text/text.h"

namespace quillmar {

inline constexpr std::size_t entry_limit = 255;

Text enter_line(Screen& screen, Terminal& terminal, std::string_view prompt);

// The first field of a typed line: leading blanks skipped, up to the first
// comma (trailing blanks kept); a field opened by a double quote runs to the
// next one, without the quotes.
Text first_field(std::string_view typed);

}  // namespace quillmar
