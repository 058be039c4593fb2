#pragma once

// Puts the structure diagnostics of one input in line order on their way to
// a sink. A block left open is reported with its opener's line only when a
// later line shows it was never closed (a closer further out, the next SUB,
// the end of the input), so a diagnostic found after it may belong to an
// earlier line. Only the diagnostics at or after the earliest line that an
// open block can still be reported on wait; the others go on as soon as the
// line that found them is laid out.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "modern/diagnostic.h"

namespace quillmar {

class OrderedDiagnostics : public DiagnosticSink {
 public:
  // At most this many wait: beyond it, in a file with more faults than that
  // after a block open since their start, the earliest go on, and a later
  // report of that block comes after them.
  static constexpr std::size_t held_limit = 4096;

  // `next` may be null: then nothing is kept.
  explicit OrderedDiagnostics(DiagnosticSink* next) : next_(next) {}

  void report(const Diagnostic& diagnostic) override;

  bool holding() const { return !held_.empty(); }
  // No diagnostic to come stands before `line`: those before it go on.
  void pass_on_before(std::int64_t line);
  void pass_on_all();

 private:
  void pass_on_first(std::size_t count);

  DiagnosticSink* next_;
  std::deque<Diagnostic> held_;  // in line order
};

}  // namespace quillmar
