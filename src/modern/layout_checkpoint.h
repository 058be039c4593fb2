#pragma once

// The state of a modern layout between two lines, kept so that a document
// changed below that line can be laid out again from there rather than from
// its top. Only what the structure diagnostics of the rest depend on is
// kept: the blocks open, the number of the next line, and whether it stands
// in a region left alone. The output of a resumed layout is not the
// document's (its empty lines and blocks left open are settled from the
// resumed point only); its diagnostics are.

#include <cstdint>
#include <optional>

#include "modern/modern_layout.h"
#include "modern/open_blocks.h"

namespace quillmar {

class LayoutCheckpoint {
 public:
  // The state of `layout` now, after a line's end; none when it holds a
  // statement not yet whole (continued by `_`, or a CR that an LF may follow). The
  // diagnostics it holds back for their order are passed on first, so that
  // its sink has every diagnostic of the lines before.
  static std::optional<LayoutCheckpoint> take(ModernLayout& layout);

  // The blocks to construct the resumed layout with; then `resume` on it
  // before anything is fed.
  const OpenBlocks& blocks() const { return blocks_; }
  void resume(ModernLayout& layout) const;

  std::int64_t next_line() const { return next_line_; }

  // Whether this is the state `earlier` had, once each of its blocks opened
  // on line `from_line` or later is taken as `shift` lines further down.
  bool same_as_moved(const LayoutCheckpoint& earlier, std::int64_t from_line, std::int64_t shift) const;
  // Moves the lines of the blocks opened on `from_line` or later, and the
  // next line, by `shift`.
  void move_lines(std::int64_t from_line, std::int64_t shift);

 private:
  LayoutCheckpoint(const OpenBlocks& blocks, std::int64_t next_line, bool in_region)
      : blocks_(blocks), next_line_(next_line), in_region_(in_region) {}

  OpenBlocks blocks_;
  std::int64_t next_line_;
  bool in_region_;
};

}  // namespace quillmar
