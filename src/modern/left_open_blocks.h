#pragma once

// A block that is never closed, or that a closer further out, the next SUB
// or the end of the input finds still open, opened nothing after all: the
// lines it held are laid out as if its statement opened no block. The
// layout learns that only at the point where the block is found left open,
// after its lines are written, so it notes, in offsets of its output, the
// lines each such block moved, and the lines of regions left alone; a
// second step (`LeftOpenRewriter`) then takes the steps of those blocks off
// those lines. Nothing else changes: ignoring a block that was never closed
// leaves every other block's opener and closer matched as they were.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modern/modern_options.h"
#include "modern/output_bytes.h"
#include "text/text_sink.h"

namespace quillmar {

class LeftOpenBlocks {
 public:
  // At most this many blocks are noted (a few bytes each); the lines of
  // further ones keep their steps.
  static constexpr std::size_t limit = std::size_t{1} << 16;

  // Where the output stands when the layout applies the next statement's
  // block row, and whether that statement is among the closers at its
  // line's start (so that its line stands after what they close).
  void at(std::int64_t offset, bool leading) {
    now_ = offset;
    leading_ = leading;
  }
  // A block left open whose lines start at output offset `begin`, `width`
  // steps deep: its lines run to where the output stands now, or, when the
  // statement that found it stands after another on its line, through that
  // line (settled by `settle`).
  void note(std::int64_t begin, int width);
  // A block's lines before one of its middle statements (ELSE, CASE, #ELSE),
  // whose own lines stand at the opener's level: held until the block is
  // closed (`drop`) or found left open (`keep`). `earlier` is the block's
  // segment held before this one, or none; the result is this one's, or none
  // past the limit.
  static constexpr std::int64_t none = -1;
  std::int64_t hold(std::int64_t begin, int width, std::int64_t earlier);
  void keep(std::int64_t segment);
  void drop(std::int64_t segment);
  // The statement applied last is written: its output ends at `offset`.
  void settle(std::int64_t offset) {
    if (pending_) settle_pending(offset);
  }
  // Output bytes copied as they stand (a region left alone).
  void note_region(std::int64_t begin, std::int64_t end);

  bool empty() const { return blocks_ == 0; }

  struct Range {
    std::int64_t begin;
    std::int64_t end;  // -1 until settled
    int width;         // 0 for a region
    enum class Hold : std::uint8_t { none, held, dropped };
    Hold hold = Hold::none;       // held: a block's segment not yet known to be left open
    std::int64_t earlier = none;  // while held, the block's segment before it
  };
  const std::vector<Range>& ranges() const { return ranges_; }
  // Drops the first `count` ranges, once their lines are rewritten, so that
  // what is held does not grow with the input. The counts that the limits
  // are checked against stay.
  void forget_first(std::size_t count) {
    ranges_.erase(ranges_.begin(), ranges_.begin() + static_cast<std::ptrdiff_t>(count));
    forgotten_ += count;
  }

 private:
  void settle_pending(std::int64_t offset);
  void add(const Range& range);

  std::vector<Range> ranges_;
  std::size_t forgotten_ = 0;  // ranges dropped by forget_first
  std::size_t blocks_ = 0;
  std::int64_t now_ = 0;
  bool leading_ = true;
  bool pending_ = false;
};

// Takes the steps of the blocks left open off the lines they moved, in the
// layout's output fed to it in pieces of any size; the rest passes as it is.
class LeftOpenRewriter {
 public:
  LeftOpenRewriter(const LeftOpenBlocks& blocks, const ModernOptions& options, TextSink& output);
  void feed(std::string_view bytes);

 private:
  enum class Phase : std::uint8_t { line_start, number, after_number, strip, copy };
  void start_line();

  struct Event {
    std::int64_t offset;
    int steps;    // change of the steps taken off
    int regions;  // change of the regions open
  };
  std::vector<Event> events_;
  std::size_t next_event_ = 0;
  TextSink& output_;
  OutputBytes out_{0};       // the runs of the piece fed, once a byte of it is taken off
  std::int64_t offset_ = 0;  // of the next byte fed
  int steps_ = 0;
  int regions_ = 0;
  std::int64_t to_strip_ = 0;  // blanks or tabs still to take off this line
  int step_size_;
  bool tabs_;
  Phase phase_ = Phase::line_start;
};

// The whole of a layout's output rewritten at once.
void rewrite_left_open(std::string_view laid_out, const LeftOpenBlocks& blocks, const ModernOptions& options,
                       TextSink& output);

}  // namespace quillmar
