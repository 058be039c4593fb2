#pragma once

// The reading of a block's ordinary lines (ordinary_line.h), made before the
// layout reaches them. What read_ordinary_line finds in a line depends on
// the bytes from the line's start to the block's end alone, not on the
// blocks open there, so the lines of one block can be read in parts, on
// several threads, while the layout lays out the block before it. The layout
// then takes each line's reading where it stands and reads again only where
// none was made (ModernLayout::feed).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "modern/lexical_core.h"
#include "modern/modern_options.h"
#include "modern/ordinary_line.h"
#include "modern/output_bytes.h"
#include "modern/spacing.h"

namespace quillmar {

// What read_ordinary_line gave for the line at `at` of the block, in 32-bit
// offsets from the line's first byte (a block is less than 4 GB), so that a
// block's readings take about the room of its bytes.
struct LineReading {
  std::uint32_t at;
  std::uint32_t content_begin;
  std::uint32_t prefix_end;
  std::uint32_t statement_begin;
  std::uint32_t content_end;
  std::uint32_t comment_begin;
  std::uint32_t end;
  std::uint32_t first_row;  // its rows in the part's `rows`
  // Its code and comment as the layout writes them, with the keyword case
  // and the spacing asked for, in the part's `words` (when either is).
  std::uint32_t words_begin;
  std::uint32_t words_size;
  LineEnd line_end;
  bool continues;
  std::uint8_t row_count;
  bool ordinary;  // false: the line is left to the statement scanner

  PhysicalLine line() const {
    return {0, content_begin, prefix_end, statement_begin, content_end, comment_begin, end, line_end, continues};
  }
};
// The readings of the lines that start in one stretch of a block. Threads
// fill parts side by side: each part on cache lines of its own, so that one
// thread's growing its vectors does not take the line from another.
struct alignas(64) LineReadingPart {
  std::vector<LineReading> lines;
  std::vector<LineBlockRows::Entry> rows;
  OutputBytes words{0};
  StatementSpacing spacing;  // the reader's own, for spacing = normal
};

// Whether the layout of an ordinary line with `options` changes more than
// its blanks at the start and end: then the readers write its words too.
inline bool rewrites_words(const ModernOptions& options) {
  return options.keywords != KeywordCase::keep || options.spacing != Spacing::keep;
}

// Reads every physical line that starts in block[begin, end), each up to the
// block's end as the layout reads it; with rewrites_words(options), writes
// each ordinary line's words as the layout would. The first is the first line that
// starts at or after `begin` (at 0, the block's first byte, which need not
// start a line of the layout: a reading that no position of the layout meets
// is never used).
void read_lines_of_part(std::string_view block, std::size_t begin, std::size_t end, const ModernOptions& options,
                        LineReadingPart& part);

// The readings of a block, its parts in order, and the walk of the layout
// over them: `find` is asked for rising offsets only.
class LineReadings {
 public:
  // The block the parts were read from; `parts` stay the caller's.
  LineReadings(std::string_view block, const std::vector<LineReadingPart>& parts) : block_(block), parts_(&parts) {}

  bool is_of(std::string_view bytes) const { return bytes.data() == block_.data() && bytes.size() == block_.size(); }

  // The reading of the line at `at`, or null when none was made there.
  const LineReading* find(std::size_t at);
  const LineBlockRows::Entry* rows_of(const LineReading& reading) const {
    return (*parts_)[part_].rows.data() + reading.first_row;
  }
  // Its words, and the bytes that may be read from there on.
  const char* words_of(const LineReading& reading) const {
    return (*parts_)[part_].words.view().data() + reading.words_begin;
  }
  std::size_t readable_from(const LineReading& reading) const {
    return (*parts_)[part_].words.size() - reading.words_begin;
  }

 private:
  std::string_view block_;
  const std::vector<LineReadingPart>* parts_;
  std::size_t part_ = 0;
  std::size_t next_ = 0;  // in the part's lines
};

}  // namespace quillmar
