#include "modern/left_open_blocks.h"

#include <algorithm>
#include <utility>

#include "modern/byte_search.h"

namespace quillmar {

void LeftOpenBlocks::add(const Range& range) {
  ranges_.push_back(range);
  if (range.end < 0) pending_ = true;
}

void LeftOpenBlocks::note(std::int64_t begin, int width) {
  if (blocks_ == limit) return;
  ++blocks_;
  add({begin, leading_ ? now_ : -1, width});
}

std::int64_t LeftOpenBlocks::hold(std::int64_t begin, int width, std::int64_t earlier) {
  // Past the limit the segment is not held: if its block is left open, its
  // lines keep their steps, as those of blocks past the limit do.
  if (forgotten_ + ranges_.size() >= 2 * limit) {
    drop(earlier);
    return none;
  }
  // Nothing stands between the block's opener (or its last middle
  // statement) and this one.
  if (leading_ && now_ <= begin) return earlier;
  add({begin, leading_ ? now_ : -1, width, Range::Hold::held, earlier});
  // Counted from the first range ever noted, so that forgetting the first
  // ones keeps it.
  return static_cast<std::int64_t>(forgotten_ + ranges_.size()) - 1;
}

void LeftOpenBlocks::keep(std::int64_t segment) {
  while (segment != none) {
    Range& range = ranges_[static_cast<std::size_t>(segment) - forgotten_];
    range.hold = Range::Hold::none;
    segment = std::exchange(range.earlier, none);
  }
}

void LeftOpenBlocks::drop(std::int64_t segment) {
  while (segment != none) {
    Range& range = ranges_[static_cast<std::size_t>(segment) - forgotten_];
    range.hold = Range::Hold::dropped;
    segment = std::exchange(range.earlier, none);
  }
  // Segments of closed blocks at the end go, so that a file of blocks that
  // are closed keeps none.
  while (!ranges_.empty() && ranges_.back().hold == Range::Hold::dropped) ranges_.pop_back();
}

void LeftOpenBlocks::settle_pending(std::int64_t offset) {
  // Only the statements of the line just written left ends open, and the
  // dropped segments among them are skipped.
  for (auto range = ranges_.rbegin(); range != ranges_.rend(); ++range) {
    if (range->end < 0) {
      range->end = offset;
    } else if (range->hold != Range::Hold::dropped) {
      break;
    }
  }
  pending_ = false;
}

void LeftOpenBlocks::note_region(std::int64_t begin, std::int64_t end) {
  if (forgotten_ + ranges_.size() < 2 * limit) ranges_.push_back({begin, end, 0});
}

LeftOpenRewriter::LeftOpenRewriter(const LeftOpenBlocks& blocks, const ModernOptions& options, TextSink& output)
    : output_(output), step_size_(std::clamp(options.indent_size, 0, 16)), tabs_(options.indent_with_tabs) {
  for (const LeftOpenBlocks::Range& range : blocks.ranges()) {
    if (range.hold != LeftOpenBlocks::Range::Hold::none || range.end < 0 || range.end <= range.begin) continue;
    const int steps = range.width;
    const int regions = range.width == 0 ? 1 : 0;
    events_.push_back({range.begin, steps, regions});
    events_.push_back({range.end, -steps, -regions});
  }
  std::sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.offset < b.offset; });
}

// A line starts at offset_: the blocks left open around it give the steps
// to take off, unless it is copied as it stands.
void LeftOpenRewriter::start_line() {
  while (next_event_ < events_.size() && events_[next_event_].offset <= offset_) {
    steps_ += events_[next_event_].steps;
    regions_ += events_[next_event_].regions;
    ++next_event_;
  }
  if (steps_ <= 0 || regions_ > 0) {
    phase_ = Phase::copy;
    return;
  }
  to_strip_ = tabs_ ? steps_ : static_cast<std::int64_t>(steps_) * step_size_;
  phase_ = Phase::number;
}

// Only blanks and tabs are taken off, so the output is the input's bytes in
// runs: each run goes to the sink as it stands.
void LeftOpenRewriter::feed(std::string_view bytes) {
  out_.clear();
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  std::size_t run = 0;  // where the bytes not yet written start
  while (i < size) {
    if (phase_ == Phase::line_start) start_line();
    if (phase_ == Phase::copy) {
      // To the next event when nothing is taken off (events stand at line
      // starts), else to the line's end.
      std::size_t stop = size;
      const bool unchanged = steps_ <= 0 || regions_ > 0;
      if (unchanged && next_event_ < events_.size()) {
        const std::int64_t room = events_[next_event_].offset - offset_;
        if (room < static_cast<std::int64_t>(size - i)) stop = i + static_cast<std::size_t>(room);
      }
      if (!unchanged || (stop > 0 && stop < size && bytes[stop - 1] != '\n' && bytes[stop - 1] != '\r')) {
        // An event inside a line (none is noted so) waits for the line's end.
        const std::size_t end = find_line_end(bytes, stop == size ? i : stop);
        stop = end == size ? size : end + 1;
      }
      offset_ += static_cast<std::int64_t>(stop - i);
      i = stop;
      if (bytes[stop - 1] == '\n' || bytes[stop - 1] == '\r') phase_ = Phase::line_start;
      continue;
    }
    const char c = bytes[i++];
    ++offset_;
    if (c == '\n' || c == '\r') {
      phase_ = Phase::line_start;
      continue;
    }
    switch (phase_) {
      case Phase::number:
        // A line number (or numeric label) stays, with the blank after it;
        // the steps stand after that.
        if (c >= '0' && c <= '9') {
          phase_ = Phase::after_number;
          continue;
        }
        phase_ = Phase::strip;
        break;
      case Phase::after_number:
        if ((c >= '0' && c <= '9') || c == ':') continue;
        phase_ = Phase::strip;
        if (c == ' ') continue;
        break;
      default: break;
    }
    const char blank = tabs_ ? '\t' : ' ';
    if (to_strip_ > 0 && c == blank) {
      // What is written is never more than the piece: room for it once.
      if (run == 0) out_.reserve(size);
      if (i - 1 > run) out_.append(bytes.data() + run, i - 1 - run);
      // The rest of the blanks to take off go at once: a line moved by a
      // block left open loses a whole step or more.
      std::size_t end = i;
      const std::size_t most = std::min(size, i - 1 + static_cast<std::size_t>(to_strip_));
      while (end < most && bytes[end] == blank) ++end;
      to_strip_ -= static_cast<std::int64_t>(end - (i - 1));
      offset_ += static_cast<std::int64_t>(end - i);
      i = end;
      run = i;
      continue;
    }
    phase_ = Phase::copy;
  }
  if (run == 0) {
    output_.write(bytes);
    return;
  }
  if (size > run) out_.append(bytes.data() + run, size - run);
  output_.write(out_.view());
}

void rewrite_left_open(std::string_view laid_out, const LeftOpenBlocks& blocks, const ModernOptions& options,
                       TextSink& output) {
  LeftOpenRewriter rewriter(blocks, options, output);
  rewriter.feed(laid_out);
}

}  // namespace quillmar
