/*
 * Keeps diagnostics sorted by line, then column, and releases them from the front. Nothing is
 * flushed on destruction, so a run must end with pass_on_all.
 */
#include "modern/ordered_diagnostics.h"

#include <algorithm>
#include <cstdint>

namespace quillmar {

namespace {

bool comes_before(const Diagnostic& a, const Diagnostic& b) {
  return a.line != b.line ? a.line < b.line : a.first_column < b.first_column;
}

}  // namespace

void OrderedDiagnostics::report(const Diagnostic& diagnostic) {
  if (next_ == nullptr) return;
  // Most come after every one held; a block left open goes further up.
  if (held_.empty() || !comes_before(diagnostic, held_.back())) {
    held_.push_back(diagnostic);
  } else {
    // upper_bound inserts after equal positions, so diagnostics of one place keep their arrival
    // order.
    held_.insert(std::upper_bound(held_.begin(), held_.end(), diagnostic, comes_before), diagnostic);
  }
  // The 4097th entry sends 2049 on and leaves 2048, so a full queue is not trimmed at every
  // report.
  if (held_.size() > held_limit) pass_on_first(held_.size() - held_limit / 2);
}

void OrderedDiagnostics::pass_on_before(std::int64_t line) {
  std::size_t count = 0;
  while (count < held_.size() && held_[count].line < line) ++count;
  pass_on_first(count);
}

void OrderedDiagnostics::pass_on_all() { pass_on_first(held_.size()); }

void OrderedDiagnostics::pass_on_first(std::size_t count) {
  for (; count > 0; --count) {
    next_->report(held_.front());
    held_.pop_front();
  }
}

}  // namespace quillmar
