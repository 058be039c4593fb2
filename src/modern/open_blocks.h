#pragma once

// The blocks open where a line stands, and the indentation level they give.
// A plain value: copy it to lay out a prefix of a document and go on later.
// Closers close the nearest open block of their kind (reporting the blocks
// they close on the way), but never reach out of the SUB or FUNCTION they
// stand in; the lines of a SUB or FUNCTION and its END reset the level, so one
// mistake never shifts the rest of the file.

#include <array>
#include <cstdint>
#include <string_view>

#include "modern/block_table.h"
#include "modern/diagnostic.h"
#include "modern/left_open_blocks.h"
#include "modern/modern_options.h"

namespace quillmar {

// Where a statement's block keyword stands in the input.
struct KeywordPlace {
  std::int64_t line;
  int first_column;
  int last_column;
  // The line starts with a line number: a FOR there may meet its NEXT only
  // at run time, through a GOTO, so neither is a fault when left unmatched.
  bool numbered;
  bool operator==(const KeywordPlace&) const = default;
};

class OpenBlocks {
 public:
  // Nesting deeper than this still indents; its blocks' kinds are not checked.
  static constexpr int capacity = 128;

  // Indentation steps at this point.
  int level() const { return code_level_ + directive_level_; }

  // Applies a statement's row. Returns the level after the part that closes
  // (ELSE closes its branch, then opens the next): where the line stands
  // when the statement is the first on it. `words` is the statement's
  // keyword as written, for messages.
  // With `log`, every block found left open is noted there too (see
  // left_open_blocks.h).
  int apply(const BlockMatch& match, std::string_view words, const KeywordPlace& place, const ModernOptions& options,
            DiagnosticSink* diagnostics, LeftOpenBlocks* log = nullptr);

  // The end of the input: every block still open is reported.
  void close_all(DiagnosticSink* diagnostics, LeftOpenBlocks* log = nullptr);

  // The output offset where the statements that opened the newest blocks
  // end, for those still without one.
  void settle_output_after(std::int64_t offset);
  // Blocks handed on from an earlier part of a document hold lines from the
  // start of a new output.
  void start_new_output();

  // The earliest line of a block open now, which a later line may report as
  // left open; LONG_MAX when none is. (Blocks handed on from an earlier part
  // of a document may stand on any line, so every block is looked at.)
  std::int64_t earliest_line() const;

  bool operator==(const OpenBlocks&) const = default;

 private:
  // Compares and moves the lines of kept states (layout_checkpoint.h).
  friend class LayoutCheckpoint;

  struct Entry {
    BlockKind kind;
    std::uint8_t width;
    KeywordPlace place;
    int code_depth;  // of a directive: the code's blocks open where it opened
    // Where the output after its statement starts; -1 until that statement
    // is written. Only a log of blocks left open reads it.
    std::int64_t output_after;
    // Its lines before its last middle statement, held in the log of blocks
    // left open (LeftOpenBlocks::hold).
    std::int64_t held = LeftOpenBlocks::none;
    bool operator==(const Entry&) const = default;
  };
  struct Stack {
    std::array<Entry, capacity> entries{};
    int depth = 0;
    std::int64_t overflow = 0;  // blocks open beyond capacity
    bool operator==(const Stack&) const = default;
  };

  void push(Stack& stack, int& level, const Entry& entry);
  void pop_reporting(Stack& stack, int& level, int keep, DiagnosticSink* diagnostics);
  void note_left_open(const Entry& entry);
  // A block closed as it should be: what it held for the log goes.
  void drop_held(const Entry& entry);
  int find(const Stack& stack, BlockKind kind, bool stop_at_procedure) const;
  int apply_row(const BlockMatch& match, std::string_view words, const KeywordPlace& place,
                const ModernOptions& options, DiagnosticSink* diagnostics);
  void open(const BlockMatch& match, const KeywordPlace& place, const ModernOptions& options,
            DiagnosticSink* diagnostics);
  int middle(const BlockMatch& match, std::string_view words, const KeywordPlace& place, DiagnosticSink* diagnostics);
  void close(const BlockMatch& match, std::string_view words, const KeywordPlace& place, DiagnosticSink* diagnostics);
  // Pops to the innermost container (NAMESPACE) or the bottom, reporting.
  void reset_to_container(DiagnosticSink* diagnostics);

  Stack code_;
  Stack directives_;
  int code_level_ = 0;
  int directive_level_ = 0;
  LeftOpenBlocks* log_ = nullptr;  // set during apply and close_all only
};

}  // namespace quillmar
