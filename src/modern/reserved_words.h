#pragma once

// The reserved words of QBasic and QuickBASIC, QB64 and FreeBASIC: the only
// words whose letters a keyword case setting changes.

#include <string_view>

#include "modern/modern_options.h"

namespace quillmar {

// Whether `word` (any letter case, with its $ suffix or leading $ or # if it
// has one) is a reserved word.
bool is_reserved_word(std::string_view word);

// Sets the letters of `word` in place: upper, lower, or title (the first
// letter upper and the rest lower). keep leaves them.
void set_word_case(char* word, std::size_t length, KeywordCase letter_case);

}  // namespace quillmar
