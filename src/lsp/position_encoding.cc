/*
 * Turns a position's line and character into a byte offset and measures lines in code units.
 * line_starts builds the table that line_text and byte_offset index, so the table must come from
 * the same text. byte_offset picks the line, drops its line end and lets byte_column walk to the
 * character. For UTF-16, byte_column and code_units both step with sequence_at, so their counts
 * agree.
 */
#include "lsp/position_encoding.h"

#include <algorithm>
#include <cstdint>

namespace quillmar::lsp {

namespace {

// The length of the UTF-8 sequence that starts at `at`, and how many UTF-16
// units it stands for. A byte that starts no valid sequence is a sequence of
// one byte and one unit, so every byte is counted exactly once.
struct Sequence {
  std::size_t bytes;
  std::int64_t utf16_units;
};

Sequence sequence_at(std::string_view line, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 1;
  // 0xc0 and 0xc1 could only start overlong forms, so they keep length 1, as do stray continuation
  // bytes.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
  }
  // A sequence cut off by the line's end counts byte by byte; this also keeps the loop below
  // inside the line.
  if (length == 1 || at + length > line.size()) return {1, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return {1, 1};
  }
  // Four bytes hold a code point above U+FFFF, which takes a surrogate pair in UTF-16.
  return {length, length == 4 ? 2 : 1};
}

}  // namespace

std::string_view encoding_name(PositionEncoding encoding) {
  return encoding == PositionEncoding::utf8 ? "utf-8" : "utf-16";
}

PositionEncoding choose_encoding(const std::vector<std::string_view>& offered) {
  return std::find(offered.begin(), offered.end(), "utf-8") != offered.end() ? PositionEncoding::utf8
                                                                             : PositionEncoding::utf16;
}

std::vector<std::size_t> line_starts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The CR of a CR LF adds no start: "a\r\nb" gives 0 and 3.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      starts.push_back(i + 1);
    }
  }
  return starts;
}

std::int64_t code_units(std::string_view line, PositionEncoding encoding) {
  if (encoding == PositionEncoding::utf8) return static_cast<std::int64_t>(line.size());
  std::int64_t units = 0;
  for (std::size_t at = 0; at < line.size();) {
    const Sequence sequence = sequence_at(line, at);
    units += sequence.utf16_units;
    at += sequence.bytes;
  }
  return units;
}

std::size_t byte_column(std::string_view line, std::int64_t character, PositionEncoding encoding) {
  // Must precede the cast below, which would turn a negative count into a huge one.
  if (character <= 0) return 0;
  if (encoding == PositionEncoding::utf8) return std::min(line.size(), static_cast<std::size_t>(character));
  std::int64_t units = 0;
  std::size_t at = 0;
  // Steps whole sequences: character 1 on a line starting with a four-byte character takes units
  // to 2 and returns 4.
  while (at < line.size() && units < character) {
    const Sequence sequence = sequence_at(line, at);
    units += sequence.utf16_units;
    at += sequence.bytes;
  }
  return at;
}

std::string_view line_text(std::string_view text, const std::vector<std::size_t>& starts, std::size_t line) {
  const std::size_t begin = starts[line];
  std::size_t end = line + 1 < starts.size() ? starts[line + 1] : text.size();
  // LF goes before CR, so that a CR LF loses both bytes.
  if (end > begin && text[end - 1] == '\n') --end;
  if (end > begin && text[end - 1] == '\r') --end;
  return text.substr(begin, end - begin);
}

std::size_t byte_offset(std::string_view text, const std::vector<std::size_t>& starts, Position position,
                        PositionEncoding encoding) {
  if (position.line < 0) return 0;
  const auto line = static_cast<std::size_t>(position.line);
  if (line >= starts.size()) return text.size();
  return starts[line] + byte_column(line_text(text, starts, line), position.character, encoding);
}

}  // namespace quillmar::lsp
