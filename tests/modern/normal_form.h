#pragma once

// What the modern layout may change, taken away: the blanks and tabs at the
// start and end of lines and after a leading line number or label, empty
// lines, the kind of line end, and (when keywords are re-cased) the letter
// case. Two texts with the same normal form differ only in their layout.

#include <string>
#include <string_view>

namespace quillmar {

std::string normal_form(std::string_view text, bool ignore_letter_case);

}  // namespace quillmar
