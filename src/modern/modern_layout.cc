#include "modern/modern_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "modern/block_table.h"
#include "modern/line_keyword_case.h"
#include "modern/ordinary_line.h"
#include "modern/reserved_words.h"

namespace quillmar {

namespace {

constexpr std::size_t flush_size = 1 << 16;
constexpr char end_of_file_mark = '\x1a';
constexpr int tab_width = 8;  // columns of a tab, for continuation lines
// The column after `bytes` when they start a line (tabs to multiples of 8).
std::int64_t column_after(const char* bytes, std::size_t size, std::int64_t column = 0) {
  for (std::size_t i = 0; i < size; ++i) {
    column = bytes[i] == '\t' ? (column / tab_width + 1) * tab_width : column + 1;
  }
  return column;
}

// The pieces of a line are a few bytes each, so they are copied 32 bytes a
// store, into room with 31 bytes to spare (OutputBytes::extend_with_slack),
// where a call of memcpy or memset for each would cost more than the copy.
// At 32 most pieces take one store, so the loop's end is seldom mispredicted.
constexpr std::size_t store_width = 32;
constexpr std::size_t store_slack = store_width - 1;

// Copies from[0, count) to `to`; reads of whole stores need `readable`
// bytes from `from`.
[[gnu::always_inline]] inline char* copy_piece(char* to, const char* from, std::size_t count, std::size_t readable) {
  if (count + store_slack > readable) {
    std::memcpy(to, from, count);
  } else {
    for (std::size_t i = 0; i < count; i += store_width) std::memcpy(to + i, from + i, store_width);
  }
  return to + count;
}

[[gnu::always_inline]] inline char* fill_blanks(char* to, char blank, std::size_t count) {
  static constexpr std::array<char, store_width> spaces = [] {
    std::array<char, store_width> bytes{};
    bytes.fill(' ');
    return bytes;
  }();
  static constexpr std::array<char, store_width> tabs = [] {
    std::array<char, store_width> bytes{};
    bytes.fill('\t');
    return bytes;
  }();
  const char* run = blank == '\t' ? tabs.data() : spaces.data();
  for (std::size_t i = 0; i < count; i += store_width) std::memcpy(to + i, run, store_width);
  return to + count;
}

// Out of line, so that laying out an ordinary line does not take in the
// keyword case.
[[gnu::noinline]] void set_case_of_words(std::string_view text, const PhysicalLine& line, char* copy,
                                         KeywordCase letter_case) {
  set_ordinary_line_case(text, line, copy, letter_case);
}

}  // namespace

ModernLayout::ModernLayout(const ModernOptions& options, TextSink& output, DiagnosticSink* diagnostics)
    : ModernLayout(options, output, diagnostics, OpenBlocks{}) {}

ModernLayout::ModernLayout(const ModernOptions& options, TextSink& output, DiagnosticSink* diagnostics,
                           const OpenBlocks& blocks)
    : options_(options),
      output_(output),
      ordered_(diagnostics),
      diagnostics_(diagnostics != nullptr ? &ordered_ : nullptr),
      // Aligned continuations look at every token of their statement.
      scanner_(options.keywords != KeywordCase::keep || options.continuation == Continuation::align),
      blocks_(blocks),
      out_(flush_size * 2) {
  blocks_.start_new_output();
  // With tabs a line number and the first tab share a tab stop, so a line
  // that loses a step moves by less than a continuation line after it:
  // taking the steps off would not give the layout of the lines again, and
  // blocks left open keep them.
  left_open_log_ = options.indent_with_tabs ? nullptr : &left_open_;
  options_.indent_size = std::clamp(options_.indent_size, 0, 16);
  options_.blank_lines = std::max(options_.blank_lines, 0);
  if (options_.line_ends == LineEnding::crlf) line_end_known_ = true;
  if (options_.line_ends == LineEnding::lf) {
    line_end_ = "\n";
    line_end_known_ = true;
  }
}

bool ModernLayout::scan_line(std::string_view text, std::size_t& offset, bool at_end) {
  PhysicalLine line;
  if (!scanner_.scan_line(text, offset, static_cast<std::uint32_t>(lines_.size()), at_end, line, tokens_)) {
    return false;
  }
  lines_.push_back(line);
  offset = line.end;
  return true;
}

std::size_t ModernLayout::fill_pending(std::string_view bytes, bool& whole) {
  std::size_t used = 0;
  whole = false;
  for (;;) {
    if (pending_.size() > scanned_ && pending_.back() == '\r') {
      // A CR that ended the last piece: CR LF, or a CR alone.
      if (used == bytes.size()) return used;
      if (bytes[used] == '\n') pending_ += bytes[used++];
    } else {
      std::size_t end = used;
      while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
      if (end == bytes.size()) {
        pending_.append(bytes.substr(used));
        return bytes.size();
      }
      if (bytes[end] == '\r') {
        if (end + 1 == bytes.size()) {
          pending_.append(bytes.substr(used));
          return bytes.size();
        }
        if (bytes[end + 1] == '\n') ++end;
      }
      pending_.append(bytes.substr(used, end + 1 - used));
      used = end + 1;
    }
    // pending_ now ends at the line's end.
    scan_line(pending_, scanned_, true);
    if (!lines_.back().continues) {
      whole = true;
      return used;
    }
  }
}

// Only finish can tell a byte 26 last in a piece from one that more text
// follows, so it waits for the next piece.
void ModernLayout::feed(std::string_view bytes) {
  if (finished_ || bytes.empty()) return;
  if (held_mark_) {
    held_mark_ = false;
    feed_bytes({&end_of_file_mark, 1});
  }
  if (bytes.back() == end_of_file_mark) {
    held_mark_ = true;
    bytes.remove_suffix(1);
  }
  feed_bytes(bytes);
}

void ModernLayout::feed(std::string_view bytes, LineReadings& readings) {
  // Readings of a block are for its feed alone.
  struct Forget {
    LineReadings*& readings;
    ~Forget() { readings = nullptr; }
  } forget{readings_};
  readings_ = &readings;
  feed(bytes);
}

void ModernLayout::feed_bytes(std::string_view bytes) {
  std::size_t position = 0;
  if (!pending_.empty() || !lines_.empty()) {
    bool whole = false;
    position = fill_pending(bytes, whole);
    if (!whole) {
      flush_settled();
      return;
    }
    lay_out_statement(pending_.data());
    pending_.clear();
    scanned_ = 0;
  }
  // Statements that lie whole in `bytes` are laid out where they lie.
  LineReadings* const readings = readings_ != nullptr && readings_->is_of(bytes) ? readings_ : nullptr;
  while (position < bytes.size()) {
    const std::string_view rest = bytes.substr(position);
    const std::size_t used =
        readings == nullptr ? lay_out_ordinary_line(rest) : lay_out_line_read_before(rest, position, *readings);
    if (used != 0) {
      position += used;
      if (out_.size() >= flush_size) flush_settled();
      continue;
    }
    std::size_t offset = 0;
    bool whole = false;
    while (scan_line(rest, offset, false)) {
      if (!lines_.back().continues) {
        whole = true;
        break;
      }
    }
    if (!whole) {
      pending_.assign(rest);
      scanned_ = offset;
      break;
    }
    lay_out_statement(rest.data());
    position += offset;
    if (out_.size() >= flush_size) flush_settled();
  }
  flush_settled();
}

void ModernLayout::finish() {
  if (finished_) return;
  at_mark_ = held_mark_;
  if (pending_.size() > scanned_) scan_line(pending_, scanned_, true);
  if (!lines_.empty()) lay_out_statement(pending_.data());
  pending_.clear();
  scanned_ = 0;
  left_open_.at(output_offset(), true);
  blocks_.close_all(diagnostics_, left_open_log_);
  if (in_region_) left_open_.note_region(region_begin_, output_offset());
  ordered_.pass_on_all();
  if (options_.keep_every_line) {
    for (; empty_lines_ > 0; --empty_lines_) write_line_end();
  }
  empty_lines_ = 0;
  if (at_mark_) *out_.extend(1) = end_of_file_mark;
  finished_ = true;
  flush();
}

void ModernLayout::settle_output() {
  const std::int64_t offset = output_offset();
  blocks_.settle_output_after(offset);
  left_open_.settle(offset);
  // A block left open later can only be one open now (see flush_settled).
  if (blocks_.level() == 0 && !in_region_) next_settled_ = offset;
}

void ModernLayout::flush() {
  if (out_.empty()) return;
  flushed_ += static_cast<std::int64_t>(out_.size());
  output_.write(out_.view());
  out_.clear();
  settled_ = next_settled_;
}

// Between statements, where a block left open later could only be one that
// is open now: with none that takes a step, and outside a region left
// alone, no later block can reach back into what is written.
void ModernLayout::flush_settled() {
  flush();
  if (blocks_.level() == 0 && !in_region_) settled_ = next_settled_ = flushed_;
}

inline void ModernLayout::write_line_end() {
  char* at = out_.extend(line_end_.size());
  at[0] = line_end_[0];
  if (line_end_.size() == 2) at[1] = line_end_[1];
}

// Only the input's last line can lack a line end; the end-of-file mark ends
// it, so that laying out the output again finds the mark on the same line.
inline void ModernLayout::write_line_end_of(const PhysicalLine& line) {
  if (line.line_end != LineEnd::none || !at_mark_) write_line_end();
}

bool ModernLayout::is_region_marker(const char* base, std::string_view marker) const {
  return lines_.size() == 1 && quillmar::is_region_marker({base, lines_.front().end}, lines_.front(), marker);
}

void ModernLayout::note_line_end(LineEnd line_end) {
  if (line_end_known_) return;
  // The input's first line end sets every line's; CR LF when it has none.
  if (line_end == LineEnd::lf) line_end_ = "\n";
  if (line_end == LineEnd::cr) line_end_ = "\r";
  line_end_known_ = true;
}

// What a line reported waits only while a block opened before it may still
// be reported as left open.
inline void ModernLayout::pass_on_settled_diagnostics() {
  if (ordered_.holding()) ordered_.pass_on_before(blocks_.earliest_line());
}

// Empty lines before the first line of text go, unless every line is kept:
// only a line that is written sets the line end of all.
void ModernLayout::count_empty_line(LineEnd line_end) {
  if (options_.keep_every_line) {
    note_line_end(line_end);
    write_line_end();
  } else {
    ++empty_lines_;
  }
}

void ModernLayout::start_line_with_text() {
  if (wrote_text_) {
    for (std::int64_t n = std::min<std::int64_t>(empty_lines_, options_.blank_lines); n > 0; --n) write_line_end();
  }
  empty_lines_ = 0;
  wrote_text_ = true;
}

inline void ModernLayout::space_written(const char* base, std::size_t at, const PhysicalLine& line, bool first) {
  if (options_.spacing == Spacing::keep) [[likely]] {
    return;
  }
  const std::size_t begin = first ? line.statement_begin : line.content_begin;
  const StatementSpacing::LineRole role =
      first ? first_line_role(base, line) : StatementSpacing::LineRole::continuation;
  spacing_.respace_apart(out_, at, line.comment_begin - begin, line.continues, role);
}

// A line that its bytes settle (see ordinary_line.h) is written at once, at
// the level its block statements leave it; 0 when the line needs the
// statement scanner.
std::size_t ModernLayout::lay_out_ordinary_line(std::string_view text) {
  if (in_region_) return 0;
  PhysicalLine line;
  LineBlockRows rows;
  if (!read_ordinary_line(text, line, rows)) return 0;
  return lay_out_read_line(text, line, rows.entries.data(), rows.count, nullptr);
}

std::size_t ModernLayout::lay_out_line_read_before(std::string_view text, std::size_t position,
                                                   LineReadings& readings) {
  if (in_region_) return 0;
  const LineReading* reading = readings.find(position);
  if (reading == nullptr) return lay_out_ordinary_line(text);
  if (!reading->ordinary) return 0;
  const PhysicalLine line = reading->line();
  if (!rewrites_words(options_) || line.blank()) {
    return lay_out_read_line(text, line, readings.rows_of(*reading), reading->row_count, nullptr);
  }
  const WrittenWords written{readings.words_of(*reading), reading->words_size, readings.readable_from(*reading)};
  return lay_out_read_line(text, line, readings.rows_of(*reading), reading->row_count, &written);
}

inline std::size_t ModernLayout::lay_out_read_line(std::string_view text, const PhysicalLine& line,
                                                   const LineBlockRows::Entry* rows, int row_count,
                                                   const WrittenWords* written) {
  statement_line_ = next_line_++;
  in_one_line_if_ = false;
  if (line.blank()) {
    count_empty_line(line.line_end);
    return line.end;
  }
  note_line_end(line.line_end);
  start_line_with_text();
  int standing = blocks_.level();
  bool leading = true;
  for (int i = 0; i < row_count; ++i) {
    const LineBlockRows::Entry& entry = rows[i];
    const TextBlockMatch& found = entry.found;
    // As in follow_statement: the closers at the start of the line set where it stands.
    if (entry.after_other_statement) leading = false;
    const KeywordPlace place{statement_line_,
                             static_cast<int>(std::min<std::size_t>(found.words_begin - line.begin + 1, 1u << 30)),
                             static_cast<int>(std::min<std::size_t>(found.words_end - line.begin, 1u << 30)),
                             line.prefix_end != line.content_begin && is_digit(text[line.content_begin])};
    BlockMatch match;
    match.row = found.row;
    match.count = found.count;
    left_open_.at(output_offset(), leading);
    const int after_closing = blocks_.apply(match, text.substr(found.words_begin, found.words_end - found.words_begin),
                                            place, options_, diagnostics_, left_open_log_);
    if (leading) standing = std::min(standing, after_closing);
    if (found.row->role != BlockRole::closes) leading = false;
  }
  if (row_count > 0) pass_on_settled_diagnostics();
  if (written != nullptr) {
    write_kept_line(text, line, standing, written);
  } else if (options_.spacing == Spacing::keep) [[likely]] {
    write_kept_line(text, line, standing);
  } else {
    write_respaced_line(text, line, standing);
  }
  if (row_count > 0) settle_output();
  return line.end;
}

// Out of line, so that laying out an ordinary line does not take in the
// spacing.
void ModernLayout::write_respaced_line(std::string_view text, const PhysicalLine& line, int level) {
  write_line_start(text.data(), line, level);
  append_ordinary_words(text, line, options_, spacing_, out_);
  write_line_end();
}

// As write_line_start, the text and write_line_end, with room made once.
inline void ModernLayout::write_kept_line(std::string_view text, const PhysicalLine& line, int level,
                                          const WrittenWords* written) {
  const char* base = text.data();
  const std::size_t prefix = line.prefix_end - line.content_begin;
  const std::size_t words = line.content_end - line.statement_begin;
  const std::size_t words_out = written != nullptr ? written->size : words;
  const bool label = prefix != 0 && !is_digit(base[line.content_begin]);
  const std::size_t gap = prefix != 0 && words != 0 ? 1 : 0;
  std::size_t steps = 0;
  if (level > 0 && (label || words != 0)) {
    steps = static_cast<std::size_t>(options_.indent_with_tabs ? level : level * options_.indent_size);
  }
  const char blank = options_.indent_with_tabs ? '\t' : ' ';
  const std::size_t ends = line_end_.size();
  char* const start = out_.extend_with_slack(steps + prefix + gap + words_out + ends, store_slack);
  char* at = start;
  // A label stands at its block's level; a line number at column 1, with
  // the steps after it.
  if (label) at = fill_blanks(at, blank, steps);
  at = copy_piece(at, base + line.content_begin, prefix, text.size() - line.content_begin);
  if (gap != 0) *at++ = ' ';
  if (!label) at = fill_blanks(at, blank, steps);
  if (written != nullptr) {
    at = copy_piece(at, written->bytes, written->size, written->readable);
    at[0] = line_end_[0];
    if (ends == 2) at[1] = line_end_[1];
    return;
  }
  char* const words_at = at;
  at = copy_piece(at, base + line.statement_begin, words, text.size() - line.statement_begin);
  at[0] = line_end_[0];
  if (ends == 2) at[1] = line_end_[1];
  if (options_.keywords != KeywordCase::keep) set_case_of_words(text, line, words_at, options_.keywords);
}

void ModernLayout::lay_out_statement(const char* base) {
  statement_line_ = next_line_;
  next_line_ += static_cast<std::int64_t>(lines_.size());
  const PhysicalLine& first = lines_.front();
  numbered_ = first.prefix_end != first.content_begin && is_digit(base[first.content_begin]);

  if (in_region_) {
    // Byte for byte, through the line that ends the region.
    out_.append(base, lines_.back().end);
    if (is_region_marker(base, "QUILLMAR: ON")) {
      in_region_ = false;
      left_open_.note_region(region_begin_, output_offset());
    }
    int standing = 0;
    follow_blocks(base, standing);
  } else if (lines_.size() == 1 && first.blank()) {
    if (first.line_end != LineEnd::none || !at_mark_) count_empty_line(first.line_end);
  } else {
    note_line_end(first.line_end);
    start_line_with_text();
    int standing = blocks_.level();
    if (is_region_marker(base, "QUILLMAR: OFF")) {
      region_begin_ = output_offset();
      out_.append(base, lines_.back().end);
      in_region_ = true;
      follow_blocks(base, standing);
    } else {
      follow_blocks(base, standing);
      write_statement(base, standing);
    }
  }
  settle_output();
  pass_on_settled_diagnostics();
  lines_.clear();
  tokens_.clear();
}

void ModernLayout::follow_blocks(const char* base, int& standing) {
  standing = blocks_.level();
  bool leading = true;
  in_one_line_if_ = false;
  const std::size_t count = tokens_.size();
  std::size_t begin = 0;
  while (begin < count) {
    std::size_t end = begin;
    while (end < count && tokens_[end].kind != TokenKind::colon) ++end;
    if (end > begin) follow_statement(base, begin, end, end == count, leading, standing);
    begin = end + 1;
  }
}

void ModernLayout::follow_statement(const char* base, std::size_t begin, std::size_t end, bool line_ends, bool& leading,
                                    int& standing) {
  // After a one-line IF, an ELSE within a later statement of the line
  // (`... : NEXT ELSE FOR j = 1 TO 2: ...`) ends that statement and starts
  // the IF's other branch. An IF of its own splits its clauses itself.
  if (in_one_line_if_ &&
      !(tokens_[begin].kind == TokenKind::word && same_word(token_text(base, tokens_[begin]), "IF"))) {
    for (std::size_t i = begin + 1; i < end; ++i) {
      if (tokens_[i].kind == TokenKind::word && same_word(token_text(base, tokens_[i]), "ELSE")) {
        follow_statement(base, begin, i, false, leading, standing);
        leading = false;
        if (i + 1 < end) follow_statement(base, i + 1, end, line_ends, leading, standing);
        return;
      }
    }
  }
  const BlockMatch match = match_block_row(base, tokens_, begin, end, line_ends);
  // After a one-line IF the rest of the line is its own: `: ELSE ...` there
  // is its ELSE branch, not the ELSE of a block.
  if (in_one_line_if_ && match.row != nullptr && match.row->kind == BlockKind::if_block &&
      match.row->role == BlockRole::middle) {
    leading = false;
    if (match.keyword_end < end) follow_statement(base, match.keyword_end, end, false, leading, standing);
    return;
  }
  if (match.row != nullptr) {
    const Token& first = tokens_[match.keyword_begin];
    const Token& last = tokens_[match.keyword_end - 1];
    const PhysicalLine& line = lines_[first.line];
    const std::size_t words_end = last.line == first.line ? last.end : first.end;
    const KeywordPlace place{statement_line_ + static_cast<std::int64_t>(first.line),
                             static_cast<int>(std::min<std::size_t>(first.begin - line.begin + 1, 1u << 30)),
                             static_cast<int>(std::min<std::size_t>(words_end - line.begin, 1u << 30)), numbered_};
    left_open_.at(output_offset(), leading);
    const int after_closing = blocks_.apply(match, {base + first.begin, words_end - first.begin}, place, options_,
                                            diagnostics_, left_open_log_);
    if (leading) standing = std::min(standing, after_closing);
    if (match.row->role != BlockRole::closes) leading = false;
    if (match.rest != 0) follow_statement(base, match.rest, end, line_ends, leading, standing);
    return;
  }
  leading = false;
  if (!match.single_line_if) return;
  in_one_line_if_ = true;
  // The statements after THEN and ELSE of a one-line IF open and close blocks
  // of their own (`IF a THEN FOR i = 1 TO 3: ...`).
  auto is_clause_word = [&](const Token& token) {
    if (token.kind != TokenKind::word) return false;
    const std::string_view word = token_text(base, token);
    return same_word(word, "THEN") || same_word(word, "ELSE");
  };
  std::size_t i = begin;
  while (i < end && !is_clause_word(tokens_[i])) ++i;
  while (i < end) {
    std::size_t next = i + 1;
    while (next < end && !is_clause_word(tokens_[next])) ++next;
    if (next > i + 1) follow_statement(base, i + 1, next, false, leading, standing);
    i = next;
  }
}

void ModernLayout::write_columns(std::int64_t columns) {
  if (columns <= 0) return;
  if (options_.indent_with_tabs) {
    out_.append_repeated('\t', static_cast<std::size_t>(columns / tab_width));
    out_.append_repeated(' ', static_cast<std::size_t>(columns % tab_width));
  } else {
    out_.append_repeated(' ', static_cast<std::size_t>(columns));
  }
}

// Copies base[begin, end) and sets the letters of the reserved words in it.
void ModernLayout::write_text(const char* base, std::size_t begin, std::size_t end, std::size_t& next_token,
                              bool& in_data) {
  const std::size_t at = out_.size();
  out_.append(base + begin, end - begin);
  if (options_.keywords == KeywordCase::keep) return;
  bool statement_start = next_token == 0 || tokens_[next_token - 1].kind == TokenKind::colon;
  for (; next_token < tokens_.size() && tokens_[next_token].end <= end; ++next_token) {
    const Token& token = tokens_[next_token];
    if (token.kind == TokenKind::colon) {
      in_data = false;
      statement_start = true;
      continue;
    }
    if (token.kind != TokenKind::word || in_data) {
      statement_start = false;
      continue;
    }
    const std::string_view word = token_text(base, token);
    if (statement_start && same_word(word, "DATA")) in_data = true;
    statement_start = false;
    // A name after a dot is a member (`.print`, `screen.width` is one word).
    if (token.begin > begin && base[token.begin - 1] == '.') continue;
    if (is_reserved_word(word)) set_word_case(out_.data() + at + (token.begin - begin), word.size(), options_.keywords);
    // REM after a statement (`GOSUB 90 REM ...`) makes the rest of the line a
    // remark, whose letters stay.
    if (is_rem(word)) {
      while (next_token < tokens_.size() && tokens_[next_token].end <= end) ++next_token;
      return;
    }
  }
}

// Writes the line number or label of `first` and the indentation of `level`
// before its statement; returns the column where the statement starts.
inline std::int64_t ModernLayout::write_line_start(const char* base, const PhysicalLine& first, int level) {
  const std::int64_t step = options_.indent_with_tabs ? tab_width : options_.indent_size;
  const bool has_prefix = first.prefix_end != first.content_begin;
  const bool has_text = first.statement_begin < first.content_end;
  std::int64_t column = 0;
  // A label stands at its block's level, and its statement one blank after
  // it; a line number (or numeric label) stands at column 1.
  if (has_prefix && !is_digit(base[first.content_begin])) {
    if (level > 0) {
      if (options_.indent_with_tabs) {
        out_.append_repeated('\t', static_cast<std::size_t>(level));
        column = static_cast<std::int64_t>(level) * tab_width;
      } else {
        out_.append_repeated(' ', static_cast<std::size_t>(level * step));
        column = level * step;
      }
    }
    out_.append(base + first.content_begin, first.prefix_end - first.content_begin);
    column += static_cast<std::int64_t>(first.prefix_end - first.content_begin);
    if (has_text) {
      *out_.extend(1) = ' ';
      ++column;
    }
    return column;
  }
  if (has_prefix) {
    out_.append(base + first.content_begin, first.prefix_end - first.content_begin);
    column = static_cast<std::int64_t>(first.prefix_end - first.content_begin);
    if (has_text) {
      *out_.extend(1) = ' ';
      ++column;
    }
  }
  if (has_text && level > 0) {
    if (options_.indent_with_tabs) {
      out_.append_repeated('\t', static_cast<std::size_t>(level));
      column = (column / tab_width + level) * tab_width;
    } else {
      out_.append_repeated(' ', static_cast<std::size_t>(level * step));
      column += level * step;
    }
  }
  return column;
}

void ModernLayout::write_statement(const char* base, int level) {
  const PhysicalLine& first = lines_.front();
  const std::int64_t step = options_.indent_with_tabs ? tab_width : options_.indent_size;
  std::size_t next_token = 0;
  bool in_data = false;
  const std::int64_t column = write_line_start(base, first, level);
  const std::size_t at = out_.size();
  write_text(base, first.statement_begin, first.content_end, next_token, in_data);
  space_written(base, at, first, true);
  write_line_end_of(first);

  if (lines_.size() > 1) write_continuation_lines(base, column, step, next_token, in_data);
  if (out_.size() >= flush_size) flush();
}

// The column a continuation line aligns to (Continuation::align), from the
// tokens before it; 0 when none tells. `columns` holds where each earlier
// line's text starts in the output, `starts` where it starts in the input.
std::int64_t ModernLayout::aligned_column(std::size_t line, const std::vector<std::int64_t>& columns,
                                          const std::vector<std::size_t>& starts) const {
  const auto column_of = [&](const Token& token) {
    return columns[token.line] + static_cast<std::int64_t>(token.begin - starts[token.line]);
  };
  // The statement the line continues starts after the last `:` before it.
  std::size_t begin = 0;
  for (std::size_t i = 0; i < tokens_.size() && tokens_[i].line < line; ++i) {
    if (tokens_[i].kind == TokenKind::colon) begin = i + 1;
  }
  // The innermost bracket still open at the end of the line before.
  std::vector<const Token*> open;
  for (std::size_t i = begin; i < tokens_.size() && tokens_[i].line < line; ++i) {
    if (tokens_[i].kind == TokenKind::open_paren) open.push_back(&tokens_[i]);
    if (tokens_[i].kind == TokenKind::close_paren && !open.empty()) open.pop_back();
  }
  if (!open.empty()) return column_of(*open.back()) + 1;
  // The first token after an assignment's `=`, else the first argument after
  // the keyword.
  int depth = 0;
  for (std::size_t i = begin; i + 1 < tokens_.size() && tokens_[i + 1].line < line; ++i) {
    if (tokens_[i].kind == TokenKind::open_paren) ++depth;
    if (tokens_[i].kind == TokenKind::close_paren) --depth;
    if (tokens_[i].kind == TokenKind::equals && depth == 0) return column_of(tokens_[i + 1]);
  }
  if (begin + 1 < tokens_.size() && tokens_[begin].kind == TokenKind::word && tokens_[begin + 1].line < line) {
    return column_of(tokens_[begin + 1]);
  }
  return 0;
}

// Continuation lines move with the statement's first line, and stand at
// least one step right of it.
void ModernLayout::write_continuation_lines(const char* base, std::int64_t column, std::int64_t step,
                                            std::size_t& next_token, bool& in_data) {
  const PhysicalLine& first = lines_.front();
  const std::int64_t old_column = column_after(base + first.begin, first.statement_begin - first.begin);
  const bool align = options_.continuation == Continuation::align;
  std::vector<std::int64_t> columns;
  std::vector<std::size_t> starts;
  if (align) {
    columns.push_back(column);
    starts.push_back(first.statement_begin);
  }
  for (std::size_t i = 1; i < lines_.size(); ++i) {
    const PhysicalLine& line = lines_[i];
    std::int64_t want = column_after(base + line.begin, line.content_begin - line.begin) + column - old_column;
    if (align) {
      if (const std::int64_t aligned = aligned_column(i, columns, starts); aligned > 0) want = aligned;
    }
    if (want <= column) want = column + step;
    if (align) {
      columns.push_back(want);
      starts.push_back(line.content_begin);
    }
    if (!line.blank()) {
      write_columns(want);
      const std::size_t at = out_.size();
      write_text(base, line.content_begin, line.content_end, next_token, in_data);
      space_written(base, at, line, false);
    }
    write_line_end_of(line);
  }
}

std::string lay_out_modern(std::string_view text, const ModernOptions& options, std::vector<Diagnostic>* diagnostics) {
  StringSink sink(text.size() + text.size() / 4);
  std::optional<DiagnosticList> collecting;
  if (diagnostics != nullptr) collecting.emplace(*diagnostics);
  ModernLayout layout(options, sink, collecting ? &*collecting : nullptr);
  layout.feed(text);
  layout.finish();
  if (layout.left_open().empty()) return std::move(sink.text);
  StringSink rewritten(sink.text.size());
  rewrite_left_open(sink.text, layout.left_open(), options, rewritten);
  return std::move(rewritten.text);
}

}  // namespace quillmar
