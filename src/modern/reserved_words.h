#pragma once

// The reserved words of QBasic and QuickBASIC, QB64 and FreeBASIC: the only
// words whose letters a keyword case setting changes.

#include <cstddef>
#include <string_view>

#include "modern/modern_options.h"

namespace quillmar {

// Whether `word` (any letter case, with its $ suffix or leading $ or # if it
// has one) is a reserved word.
bool is_reserved_word(std::string_view word);
// The same for the word text[begin, end), looked up faster where eight
// bytes from `begin` lie within `text`.
bool is_reserved_word_at(std::string_view text, std::size_t begin, std::size_t end);

// Sets the letters of `word` in place: upper, lower, or title (the first
// letter upper and the rest lower). keep leaves them.
void set_word_case(char* word, std::size_t length, KeywordCase letter_case);

}  // namespace quillmar
