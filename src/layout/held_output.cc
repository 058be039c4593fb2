#include "layout/held_output.h"

#include <vector>

namespace quillmar {

namespace {

// Appends to a string it does not own.
class AppendingSink final : public TextSink {
 public:
  explicit AppendingSink(std::string& text) : text_(text) {}
  void write(std::string_view bytes) override { text_.append(bytes); }

 private:
  std::string& text_;
};

// The rewriter of the blocks left open, fed as a byte sink.
class RewritingSink final : public TextSink {
 public:
  explicit RewritingSink(LeftOpenRewriter& rewriter) : rewriter_(rewriter) {}
  void write(std::string_view bytes) override { rewriter_.feed(bytes); }

 private:
  LeftOpenRewriter& rewriter_;
};

}  // namespace

HeldOutput::HeldOutput(const ModernOptions& options, TextSink& output, std::size_t limit)
    : options_(options), output_(output), limit_(limit) {
  held_.reserve(limit_);
}

void HeldOutput::write(std::string_view bytes) {
  written_ += static_cast<std::int64_t>(bytes.size());
  if (spooling_) {
    spool_->write(bytes);
    return;
  }
  if (held_.size() + bytes.size() > limit_) {
    // The buffers are made once and kept, so that a long run allocates
    // nothing new as it goes.
    if (!spool_) spool_.emplace();
    spooling_ = true;
    spool_->write(held_);
    held_.clear();
    spool_->write(bytes);
    return;
  }
  held_.append(bytes);
}

void HeldOutput::pass_on(ModernLayout& layout) {
  pass_on(layout.settled_output(), layout.left_open());
  layout.forget_left_open(next_range_);
  next_range_ = 0;
}

void HeldOutput::pass_on(std::int64_t settled, const LeftOpenBlocks& left_open) {
  if (settled <= base_) return;
  if (spooling_) {
    // The bytes after the settled point go back to memory, so the spool
    // waits for a point that leaves few of them.
    if (written_ - settled > static_cast<std::int64_t>(limit_)) return;
    rewrite_to(settled, {}, left_open);
    AppendingSink rest(held_);
    spool_->read_back(rest, settled - base_, written_ - base_);
    spool_->clear();
    spooling_ = false;
  } else {
    const auto count = static_cast<std::size_t>(settled - base_);
    rewrite_to(settled, std::string_view(held_).substr(0, count), left_open);
    held_.erase(0, count);
  }
  base_ = settled;
}

// The ranges noted after the last settled point all begin at or after it,
// and those that take a line and begin before `end` were noted before the
// point `end` settles, with their ends at or before it: the ranges of this
// stretch are the next ones in the list, and the stretch is rewritten as a
// whole output of its own, from a line's start.
void HeldOutput::rewrite_to(std::int64_t end, std::string_view bytes, const LeftOpenBlocks& left_open) {
  const std::vector<LeftOpenBlocks::Range>& ranges = left_open.ranges();
  LeftOpenBlocks stretch;
  bool moves = false;  // some range takes a step off
  for (; next_range_ < ranges.size(); ++next_range_) {
    const LeftOpenBlocks::Range& range = ranges[next_range_];
    // An empty range moves nothing; one closer found with others notes the
    // inner first, which may begin where the stretch ends.
    // A segment held for a block still open belongs to a later stretch, as
    // every range after it does.
    if (range.hold == LeftOpenBlocks::Range::Hold::held) break;
    if (range.end >= 0 && range.end <= range.begin) continue;
    if (range.begin >= end) break;
    // A segment of a block that was closed after all takes nothing off.
    if (range.hold == LeftOpenBlocks::Range::Hold::dropped) continue;
    if (range.end < 0) continue;
    if (range.width == 0) {
      stretch.note_region(range.begin - base_, range.end - base_);
    } else {
      stretch.at(range.end - base_, true);
      stretch.note(range.begin - base_, range.width);
      moves = true;
    }
  }
  const std::int64_t size = end - base_;
  if (!moves) {
    if (spooling_) {
      spool_->read_back(output_, 0, size);
    } else {
      output_.write(bytes);
    }
    return;
  }
  LeftOpenRewriter rewriter(stretch, options_, output_);
  if (spooling_) {
    RewritingSink rewriting(rewriter);
    spool_->read_back(rewriting, 0, size);
  } else {
    rewriter.feed(bytes);
  }
}

}  // namespace quillmar
