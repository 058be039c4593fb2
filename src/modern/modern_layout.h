#pragma once

// The modern layout: re-indents BASIC source by its blocks and changes only
// the blanks and tabs at the start and end of lines, the number of empty
// lines, the line ends and, when asked, the letters of reserved words and
// the blanks between the tokens of a line (spacing.h).
//
// It streams: the input can be fed in pieces of any size, and output comes
// out as soon as it is settled. Only the current statement's physical lines
// are held (more than one when `_` continues it); a run of empty lines is a
// count.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modern/diagnostic.h"
#include "modern/left_open_blocks.h"
#include "modern/line_readings.h"
#include "modern/modern_options.h"
#include "modern/open_blocks.h"
#include "modern/ordered_diagnostics.h"
#include "modern/output_bytes.h"
#include "modern/spacing.h"
#include "modern/statement_scanner.h"
#include "text/text_sink.h"

namespace quillmar {

class ModernLayout {
 public:
  ModernLayout(const ModernOptions& options, TextSink& output, DiagnosticSink* diagnostics);
  // Goes on from the blocks open after an earlier part of a document.
  ModernLayout(const ModernOptions& options, TextSink& output, DiagnosticSink* diagnostics, const OpenBlocks& blocks);

  ModernLayout(const ModernLayout&) = delete;
  ModernLayout& operator=(const ModernLayout&) = delete;

  // Diagnostics reach their sink in line order (see ordered_diagnostics.h),
  // each as soon as no earlier one can come; the last at finish.
  void feed(std::string_view bytes);
  // The same, with the readings of the ordinary lines of `bytes` made before
  // (line_readings.h): the same output, each line read once.
  void feed(std::string_view bytes, LineReadings& readings);
  // The end of the input: lays out what is held, reports blocks left open.
  // A byte 26 that is the input's last byte (the DOS end-of-file mark) ends
  // its line in place of a line end and is the output's last byte.
  void finish();

  // The blocks open after what has been laid out so far.
  const OpenBlocks& blocks() const { return blocks_; }
  // The physical lines laid out so far (CR LF, LF and CR each end one; after
  // finish, a last line without a line end counts too, but not an
  // end-of-file mark alone after the last line end).
  std::int64_t line_count() const { return next_line_ - 1; }
  // After finish: the blocks found left open, whose lines the output still
  // holds one step deeper each; none in most programs. Hand the output to a
  // LeftOpenRewriter with them (lay_out_modern does).
  const LeftOpenBlocks& left_open() const { return left_open_; }
  // The output bytes that no block found left open later can change: those
  // before the end of the last statement written with no block open that
  // takes a step, outside a region left alone. The output before it may be
  // rewritten (with the ranges of left_open() that begin before it) and
  // passed on while the layout goes on; most programs reach such a point
  // often. Every byte, after finish.
  std::int64_t settled_output() const { return finished_ ? flushed_ : settled_; }
  // The first `count` ranges of left_open() are rewritten and passed on.
  void forget_left_open(std::size_t count) { left_open_.forget_first(count); }

 private:
  // Takes the state between two lines and puts it back (layout_checkpoint.h).
  friend class LayoutCheckpoint;

  // Scans the next physical line of the statement from `offset` in `text`;
  // false when its end is not in `text` yet.
  bool scan_line(std::string_view text, std::size_t& offset, bool at_end);
  // Feeds `pending_` from `bytes` until its statement is whole; returns how
  // many bytes it took, and sets `whole`.
  std::size_t fill_pending(std::string_view bytes, bool& whole);
  void feed_bytes(std::string_view bytes);
  // Every call in it is taken into its body (the reading of the line, the
  // lookup of its first words, the blocks): it runs for nearly every line,
  // and the calls cost more than the work of most of them.
  [[gnu::flatten]] std::size_t lay_out_ordinary_line(std::string_view text);
  // The same for the line at `position` of the block that `readings` read.
  [[gnu::flatten]] std::size_t lay_out_line_read_before(std::string_view text, std::size_t position,
                                                        LineReadings& readings);
  // The words of an ordinary line written already with the keyword case and
  // spacing asked for (by the line's reader), and the bytes readable there.
  struct WrittenWords {
    const char* bytes;
    std::size_t size;
    std::size_t readable;
  };
  // The layout of an ordinary line once read: its rows applied, then written
  // (with `written`, from those words).
  [[gnu::always_inline]] inline std::size_t lay_out_read_line(std::string_view text, const PhysicalLine& line,
                                                              const LineBlockRows::Entry* rows, int row_count,
                                                              const WrittenWords* written);
  void lay_out_statement(const char* base);
  void note_line_end(LineEnd line_end);
  [[gnu::always_inline]] inline void pass_on_settled_diagnostics();
  void count_empty_line(LineEnd line_end);
  void start_line_with_text();
  void follow_blocks(const char* base, int& standing);
  void follow_statement(const char* base, std::size_t begin, std::size_t end, bool line_ends, bool& leading,
                        int& standing);
  [[gnu::always_inline]] inline std::int64_t write_line_start(const char* base, const PhysicalLine& first, int level);
  // An ordinary line with spacing = normal.
  [[gnu::noinline]] void write_respaced_line(std::string_view text, const PhysicalLine& line, int level);
  // An ordinary line with spacing = keep: its start, text and line end.
  [[gnu::always_inline]] inline void write_kept_line(std::string_view text, const PhysicalLine& line, int level,
                                                     const WrittenWords* written = nullptr);
  void write_statement(const char* base, int level);
  void write_continuation_lines(const char* base, std::int64_t column, std::int64_t step, std::size_t& next_token,
                                bool& in_data);
  std::int64_t aligned_column(std::size_t line, const std::vector<std::int64_t>& columns,
                              const std::vector<std::size_t>& starts) const;
  void write_text(const char* base, std::size_t begin, std::size_t end, std::size_t& next_token, bool& in_data);
  void write_columns(std::int64_t columns);
  // With spacing = normal, sets the blanks inside the text of `line` just
  // written from out_[at] on: from its statement on the `first` line of a
  // statement, from its text on a continuation line.
  inline void space_written(const char* base, std::size_t at, const PhysicalLine& line, bool first);
  [[gnu::always_inline]] inline void write_line_end();
  // The line end of `line`; none for the last line before the end-of-file mark.
  [[gnu::always_inline]] inline void write_line_end_of(const PhysicalLine& line);
  // `marker` in capitals, as same_word takes it.
  bool is_region_marker(const char* base, std::string_view marker) const;
  void flush();
  void flush_settled();
  std::int64_t output_offset() const { return flushed_ + static_cast<std::int64_t>(out_.size()); }
  void settle_output();

  ModernOptions options_;
  TextSink& output_;
  OrderedDiagnostics ordered_;
  DiagnosticSink* diagnostics_;  // &ordered_, or null when nobody asked for them
  StatementScanner scanner_;
  OpenBlocks blocks_;
  LeftOpenBlocks left_open_;
  LeftOpenBlocks* left_open_log_ = nullptr;  // &left_open_, or null when the steps stay
  std::int64_t flushed_ = 0;                 // output bytes written to the sink
  std::int64_t settled_ = 0;                 // see settled_output
  std::int64_t next_settled_ = 0;            // the same in the output not yet written to the sink
  std::int64_t region_begin_ = -1;           // output offset of the region left alone being copied

  std::vector<PhysicalLine> lines_;  // the current statement's physical lines
  std::vector<Token> tokens_;
  std::string pending_;      // a statement that the input so far holds only part of
  std::size_t scanned_ = 0;  // where its unscanned physical line starts in pending_
  OutputBytes out_;          // settled output not yet written
  StatementSpacing spacing_;

  std::int64_t next_line_ = 1;       // input line number of the next physical line
  std::int64_t statement_line_ = 1;  // input line number of the current statement
  std::int64_t empty_lines_ = 0;     // empty lines waiting for the next line with text
  bool wrote_text_ = false;          // a line with text has been written
  bool in_region_ = false;           // between `' quillmar: off` and `' quillmar: on`
  bool line_end_known_ = false;
  bool finished_ = false;
  bool held_mark_ = false;       // the last byte fed is a byte 26, which may be the end-of-file mark
  bool at_mark_ = false;         // finish found the end-of-file mark after the last line
  bool in_one_line_if_ = false;  // the statements so far on the line include a one-line IF
  bool numbered_ = false;        // the current statement's line starts with a line number
  std::string_view line_end_ = "\r\n";
  LineReadings* readings_ = nullptr;  // during feed with readings
};

// The whole of `text` laid out at once; diagnostics, if asked for, in line
// order.
std::string lay_out_modern(std::string_view text, const ModernOptions& options,
                           std::vector<Diagnostic>* diagnostics = nullptr);

}  // namespace quillmar
