// A document's text as a JSON string, written straight into a message's
// text: the same bytes as the JSON library writes, at the speed of a copy.
// A formatting answer holds much of a document, and the library writes a
// string a byte at a time.
#pragma once

#include <string>
#include <string_view>

namespace quillmar::lsp {

// Appends `text` to `out` as a quoted JSON string, exactly as
// MessageSink::message_text writes it: valid UTF-8 as it is, the quote, the
// backslash and control characters escaped, and a byte that starts no valid
// UTF-8 sequence replaced by U+FFFD.
void append_json_string(std::string& out, std::string_view text);

}  // namespace quillmar::lsp
