#include "modern/line_readings.h"

namespace quillmar {

namespace {

// The first offset at or after `at` where a physical line starts: after an
// LF, or after a CR that no LF follows. A CR last in the block may be half
// of a CR LF, so no line is said to start after it.
std::size_t next_line_start(std::string_view block, std::size_t at) {
  for (std::size_t i = at; i < block.size(); ++i) {
    if (block[i] == '\n') return i + 1;
    if (block[i] == '\r') {
      if (i + 1 == block.size()) return block.size();
      if (block[i + 1] != '\n') return i + 1;
    }
  }
  return block.size();
}

// The words of an ordinary line as the layout writes them.
void write_words(std::string_view text, const PhysicalLine& line, const ModernOptions& options, LineReadingPart& part,
                 LineReading& reading) {
  const std::size_t at = part.words.size();
  append_ordinary_words(text, line, options, part.spacing, part.words);
  reading.words_begin = static_cast<std::uint32_t>(at);
  reading.words_size = static_cast<std::uint32_t>(part.words.size() - at);
}

}  // namespace

[[gnu::flatten]] void read_lines_of_part(std::string_view block, std::size_t begin, std::size_t end,
                                         const ModernOptions& options, LineReadingPart& part) {
  part.lines.clear();
  part.rows.clear();
  part.words.clear();
  const bool words = rewrites_words(options);
  std::size_t at = begin == 0 ? 0 : next_line_start(block, begin - 1);
  while (at < end && at < block.size()) {
    LineReading reading{};
    reading.at = static_cast<std::uint32_t>(at);
    PhysicalLine line;
    LineBlockRows rows;
    reading.ordinary = read_ordinary_line(block.substr(at), line, rows);
    if (reading.ordinary) {
      reading.content_begin = static_cast<std::uint32_t>(line.content_begin);
      reading.prefix_end = static_cast<std::uint32_t>(line.prefix_end);
      reading.statement_begin = static_cast<std::uint32_t>(line.statement_begin);
      reading.content_end = static_cast<std::uint32_t>(line.content_end);
      reading.comment_begin = static_cast<std::uint32_t>(line.comment_begin);
      reading.end = static_cast<std::uint32_t>(line.end);
      reading.line_end = line.line_end;
      reading.continues = line.continues;
      reading.first_row = static_cast<std::uint32_t>(part.rows.size());
      reading.row_count = static_cast<std::uint8_t>(rows.count);
      part.rows.insert(part.rows.end(), rows.entries.begin(), rows.entries.begin() + rows.count);
      if (words && !line.blank()) write_words(block.substr(at), line, options, part, reading);
      part.lines.push_back(reading);
      at += line.end;
    } else {
      part.lines.push_back(reading);
      at = next_line_start(block, at);
    }
  }
}

const LineReading* LineReadings::find(std::size_t at) {
  const std::vector<LineReadingPart>& parts = *parts_;
  while (part_ < parts.size()) {
    const std::vector<LineReading>& lines = parts[part_].lines;
    while (next_ < lines.size() && lines[next_].at < at) ++next_;
    if (next_ < lines.size()) return lines[next_].at == at ? &lines[next_] : nullptr;
    ++part_;
    next_ = 0;
  }
  return nullptr;
}

}  // namespace quillmar
