// Where a position of the protocol stands in a document's bytes. A position
// is a line and a count of characters within it; how characters are counted
// is agreed at initialisation: UTF-8 code units (bytes) when the client
// offers them, otherwise UTF-16 code units, the protocol's default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillmar::lsp {

enum class PositionEncoding { utf8, utf16 };

// The protocol's name of the encoding: "utf-8", "utf-16".
std::string_view encoding_name(PositionEncoding encoding);

// The encoding to use given the names the client offers, in its order of
// preference: UTF-8 when offered, otherwise UTF-16.
PositionEncoding choose_encoding(const std::vector<std::string_view>& offered);

struct Position {
  std::int64_t line = 0;       // 0-based
  std::int64_t character = 0;  // 0-based, in code units of the encoding
};

// The byte at which each line of `text` starts. Lines end at LF, CR LF or a
// lone CR, as the protocol counts them.
std::vector<std::size_t> line_starts(std::string_view text);

// The length of `line` (a line without its line end) in code units. The bytes
// are read as UTF-8; a byte that starts no valid sequence counts as one unit.
std::int64_t code_units(std::string_view line, PositionEncoding encoding);

// The byte offset in `line` of the code unit count `character`. A count past
// the line's end gives its end; a count that falls inside a character gives
// the start of the next one.
std::size_t byte_column(std::string_view line, std::int64_t character, PositionEncoding encoding);

// The byte offset of `position` in `text`, whose lines start at `starts`.
// A line past the last gives the end of the text.
std::size_t byte_offset(std::string_view text, const std::vector<std::size_t>& starts, Position position,
                        PositionEncoding encoding);

// The line of `text` that starts at `starts[line]`, without its line end.
std::string_view line_text(std::string_view text, const std::vector<std::size_t>& starts, std::size_t line);

}  // namespace quillmar::lsp
