#include "lsp/document_diagnostics.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "layout/text_lines.h"
#include "modern/byte_search.h"
#include "modern/modern_layout.h"
#include "text/text_sink.h"

namespace quillmar::lsp {

namespace {

class DroppingSink : public TextSink {
 public:
  void write(std::string_view) override {}
};

bool comes_before(const Diagnostic& a, const Diagnostic& b) {
  return std::tie(a.line, a.first_column, a.last_column, a.message) <
         std::tie(b.line, b.first_column, b.last_column, b.message);
}

}  // namespace

void DocumentDiagnostics::reset() {
  whole_ = true;
  dirty_ = false;
}

void DocumentDiagnostics::changed(std::size_t begin, std::size_t old_end, std::size_t new_end) {
  if (whole_) return;
  if (!dirty_) {
    dirty_ = true;
    begin_ = begin;
    old_end_ = old_end;
    new_end_ = new_end;
    return;
  }
  // One region that holds both changes: its start, and its end in the text
  // last laid out and in the text now.
  const std::size_t end_before = std::max(new_end_, old_end);
  const std::size_t original_end = end_before - new_end_ + old_end_;
  const std::size_t end_now = end_before - old_end + new_end;
  begin_ = std::min(begin_, begin);
  old_end_ = original_end;
  new_end_ = end_now;
}

std::vector<Diagnostic> DocumentDiagnostics::diagnostics(std::string_view text) {
  if (whole_ || dirty_) update(text);
  std::vector<Diagnostic> sorted = found_;
  std::sort(sorted.begin(), sorted.end(), comes_before);
  return sorted;
}

void DocumentDiagnostics::update(std::string_view text) {
  // Where to go on from: the last state kept before the change, whose line
  // and the bytes before it are as they were; else the top.
  std::size_t resume = 0;
  if (!whole_) {
    while (resume < kept_.size() && kept_[resume].offset < begin_) ++resume;
  }
  const Kept* from = resume > 0 ? &kept_[resume - 1] : nullptr;
  std::vector<Diagnostic> found(found_.begin(), found_.begin() + static_cast<std::ptrdiff_t>(from ? from->found : 0));
  std::vector<Kept> kept(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(resume > 0 ? resume - 1 : 0));
  const std::ptrdiff_t shift_bytes = whole_ ? 0 : static_cast<std::ptrdiff_t>(new_end_ - old_end_);
  // The states kept after the change, where the layout may find itself again.
  std::size_t next_old = resume;
  if (!whole_) {
    while (next_old < kept_.size() && kept_[next_old].offset <= old_end_) ++next_old;
  }
  const std::int64_t from_line = from ? from->state.next_line() : 1;

  DroppingSink output;
  DiagnosticList sink(found);
  ModernLayout layout(ModernOptions{}, output, &sink, from ? from->state.blocks() : OpenBlocks{});
  if (from) from->state.resume(layout);
  if (from) kept.push_back(*from);
  std::size_t at = from ? from->offset : 0;
  const auto candidate = [&](std::size_t i) { return kept_[i].offset + static_cast<std::size_t>(shift_bytes); };
  std::optional<std::size_t> met;  // the index in kept_ of the state met again
  while (at < text.size()) {
    if (!whole_) {
      while (next_old < kept_.size() && candidate(next_old) <= at) ++next_old;
    }
    std::size_t end = next_line_start(text, std::min(text.size(), at + checkpoint_bytes));
    // Past the change, only where an old state was kept can one be met.
    if (!whole_ && next_old < kept_.size() && (candidate(next_old) < end || at >= new_end_)) end = candidate(next_old);
    layout.feed(text.substr(at, end - at));
    at = end;
    if (at == text.size()) break;
    std::optional<LayoutCheckpoint> state = LayoutCheckpoint::take(layout);
    if (!state) continue;
    if (!whole_ && next_old < kept_.size() && candidate(next_old) == at) {
      const Kept& old = kept_[next_old];
      if (state->same_as_moved(old.state, from_line, state->next_line() - old.state.next_line())) met = next_old;
    }
    kept.push_back({at, found.size(), *state});
    if (met) break;
  }
  if (met) {
    // The rest is as it was, its lines and bytes moved.
    const Kept& old = kept_[*met];
    const std::int64_t shift_lines = kept.back().state.next_line() - old.state.next_line();
    const std::size_t found_then = old.found;
    const std::size_t found_now = found.size();
    for (std::size_t i = found_then; i < found_.size(); ++i) {
      Diagnostic moved = found_[i];
      if (moved.line >= from_line) moved.line += shift_lines;
      found.push_back(std::move(moved));
    }
    for (std::size_t i = *met + 1; i < kept_.size(); ++i) {
      Kept moved = kept_[i];
      moved.offset += static_cast<std::size_t>(shift_bytes);
      moved.found = moved.found - found_then + found_now;
      moved.state.move_lines(from_line, shift_lines);
      kept.push_back(moved);
    }
  } else {
    layout.finish();
  }
  found_ = std::move(found);
  kept_ = std::move(kept);
  whole_ = false;
  dirty_ = false;
}

}  // namespace quillmar::lsp
