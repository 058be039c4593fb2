#pragma once

// The UTF-8 sequences of a text: what may stand as it is in a file name's
// quoted form or a JSON string, where any other byte is escaped or refused.

#include <cstddef>
#include <string_view>

namespace quillmar {

// The length of the UTF-8 sequence at the start of `text`, or 0 when its
// bytes are not one (a stray continuation byte, an overlong form, a
// surrogate, past U+10FFFF, or cut short).
std::size_t utf8_sequence_length(std::string_view text);

}  // namespace quillmar
