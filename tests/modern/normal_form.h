#pragma once

// What the modern layout may change, taken away: the blanks and tabs at the
// start and end of lines and after a leading line number or label, empty
// lines, the kind of line end, and (when keywords are re-cased) the letter
// case. A byte 26 last in the text (the end-of-file mark) ends the last line
// as a line end would, and stays. Two texts with the same normal form differ
// only in their layout.

#include <string>
#include <string_view>

namespace quillmar {

std::string normal_form(std::string_view text, bool ignore_letter_case);

}  // namespace quillmar

namespace quillmar {

// The code of `text` with every blank and tab outside strings and comments
// taken away, one line of text a line: what the spacing of lines may change,
// taken away too.
std::string code_without_blanks(std::string_view text);

// The words of `text` outside strings and comments (runs of letters, digits
// and type suffixes), one a line, in capitals when `ignore_letter_case`.
std::string words_of(std::string_view text, bool ignore_letter_case);

}  // namespace quillmar
