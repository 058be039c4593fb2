/*
 * Copies a layout's block stacks, next line number and region flag, and puts the last two into
 * another layout, which gets the stacks when it is constructed. Comparing and renumbering
 * checkpoints shift line numbers by the same helper. So a checkpoint renumbered by move_lines
 * matches what same_as_moved expects for the same arguments.
 */
#include "modern/layout_checkpoint.h"

namespace quillmar {

namespace {

std::int64_t moved(std::int64_t line, std::int64_t from_line, std::int64_t shift) {
  return line < from_line ? line : line + shift;
}

}  // namespace

std::optional<LayoutCheckpoint> LayoutCheckpoint::take(ModernLayout& layout) {
  // A checkpoint has no field for buffered input, so such a layout is refused before its held
  // diagnostics are passed on.
  if (!layout.pending_.empty() || !layout.lines_.empty() || layout.held_mark_ || layout.finished_) return std::nullopt;
  layout.ordered_.pass_on_all();
  return LayoutCheckpoint(layout.blocks_, layout.next_line_, layout.in_region_);
}

void LayoutCheckpoint::resume(ModernLayout& layout) const {
  layout.next_line_ = next_line_;
  layout.statement_line_ = next_line_;
  layout.in_region_ = in_region_;
  layout.region_begin_ = 0;
}

bool LayoutCheckpoint::same_as_moved(const LayoutCheckpoint& earlier, std::int64_t from_line,
                                     std::int64_t shift) const {
  if (next_line_ != moved(earlier.next_line_, from_line, shift) || in_region_ != earlier.in_region_) return false;
  const OpenBlocks& now = blocks_;
  const OpenBlocks& then = earlier.blocks_;
  if (now.code_level_ != then.code_level_ || now.directive_level_ != then.directive_level_) return false;
  const auto same_stack = [&](const OpenBlocks::Stack& a, const OpenBlocks::Stack& b) {
    // With equal depths, one index serves both stacks below; entries at or past the depth are not
    // compared.
    if (a.depth != b.depth || a.overflow != b.overflow) return false;
    for (int i = 0; i < a.depth; ++i) {
      const OpenBlocks::Entry& x = a.entries[static_cast<std::size_t>(i)];
      const OpenBlocks::Entry& y = b.entries[static_cast<std::size_t>(i)];
      // Where its output starts is the layout's own business, not the state's.
      const bool same = x.kind == y.kind && x.width == y.width && x.code_depth == y.code_depth &&
                        x.place.line == moved(y.place.line, from_line, shift) &&
                        x.place.first_column == y.place.first_column && x.place.last_column == y.place.last_column &&
                        x.place.numbered == y.place.numbered;
      if (!same) return false;
    }
    return true;
  };
  return same_stack(now.code_, then.code_) && same_stack(now.directives_, then.directives_);
}

void LayoutCheckpoint::move_lines(std::int64_t from_line, std::int64_t shift) {
  next_line_ = moved(next_line_, from_line, shift);
  for (OpenBlocks::Stack* stack : {&blocks_.code_, &blocks_.directives_}) {
    for (int i = 0; i < stack->depth; ++i) {
      // A reference, so the new number is written into this checkpoint's own stack.
      std::int64_t& line = stack->entries[static_cast<std::size_t>(i)].place.line;
      line = moved(line, from_line, shift);
    }
  }
}

}  // namespace quillmar
