#include "modern/statement_scanner.h"

#include "modern/block_table.h"
#include "modern/byte_search.h"
#include "modern/lexical_core.h"

namespace quillmar {

namespace {

// The bytes a skimmed statement is searched for.
std::size_t find_skim_stop(std::string_view text, std::size_t i) {
  return find_first_stop<'"', '\'', ':', '\r', '\n', '_'>(text, i);
}

// The bytes a statement skimmed after its first word is searched for: those
// above, and the M of a REM, which after THEN or ELSE starts a comment that
// the first few words of a statement would have shown.
std::size_t find_early_skim_stop(std::string_view text, std::size_t i) {
  return find_first_stop<'"', '\'', ':', '\r', '\n', '_', 'M', 'm'>(text, i);
}

// Tokens a statement keeps before it is skimmed: enough for PRIVATE SUB name.
constexpr int kept_tokens = 4;

enum class Step : std::uint8_t {
  go_on,       // a token was read; the line goes on
  line_done,   // the line's text ends at text_end (a comment may start before it)
  incomplete,  // the line's end is not in the text yet
  rescan,      // the line must be scanned again without skimming early
};

}  // namespace

// The scan of one physical line, token by token, from the state the line
// before left (for a continued statement).
class StatementScanner::LineScan {
 public:
  LineScan(const StatementScanner& scanner, std::string_view text, std::uint32_t line_index, bool at_end,
           bool skim_early, PhysicalLine& line, std::vector<Token>& tokens)
      : text_(text),
        line_(line),
        tokens_(tokens),
        line_index_(line_index),
        at_end_(at_end),
        every_word_(scanner.every_word_),
        skim_early_(skim_early) {
    const bool first = line_index == 0;
    statement_start_ = scanner.at_statement_start_;
    skim_ = first ? false : scanner.skim_;
    needs_all_ = first ? false : scanner.needs_all_;
    after_if_ = first ? false : scanner.after_if_;
    in_remark_ = first ? false : scanner.in_remark_;
    // A statement that continues from the line before has its first tokens there.
    statement_base_ = tokens.size();
    if (!first) {
      while (statement_base_ > 0 && tokens[statement_base_ - 1].kind != TokenKind::colon) --statement_base_;
    }
  }

  // Reads the tokens from line.statement_begin to the line's end.
  Step run();

  void keep_state(StatementScanner& scanner) const {
    scanner.at_statement_start_ = statement_start_;
    scanner.skim_ = skim_;
    scanner.needs_all_ = needs_all_;
    scanner.after_if_ = after_if_;
    scanner.in_remark_ = in_remark_;
  }

  std::size_t text_end = 0;                      // where the line end starts
  std::size_t comment = std::string_view::npos;  // the ' or REM that starts a comment
  bool open_string = false;                      // the line ends inside a string
  bool early_used = false;                       // some statement of the line was skimmed after its first word

 private:
  Step skim();
  Step read_token();
  Step read_word();
  Step read_continuation(std::size_t after);
  void read_string();
  void check_first_word(std::string_view word);
  void start_statement();
  Step comment_from(std::size_t begin, std::size_t search_from);
  void add(TokenKind kind, std::size_t begin, std::size_t end) {
    tokens_.push_back({begin, end, line_index_, kind});
    i_ = end;
  }
  void add_other();

  std::string_view text_;
  PhysicalLine& line_;
  std::vector<Token>& tokens_;
  std::size_t i_ = 0;
  std::size_t statement_base_ = 0;  // where the current statement's tokens start
  std::uint32_t line_index_;
  bool at_end_;
  bool every_word_;
  bool skim_early_;
  bool statement_start_ = true;  // a sigil starts a word here and REM a comment
  bool skim_ = false;            // the rest of the current statement is only searched
  bool needs_all_ = false;       // the current statement's first word asks for every token
  bool early_ = false;           // the current statement is skimmed after its first word
  bool after_if_ = false;        // an IF stands earlier on the line
  bool in_remark_ = false;       // the whole line goes on the remark of the line before
};

Step StatementScanner::LineScan::run() {
  const std::size_t size = text_.size();
  i_ = line_.statement_begin;
  if (in_remark_) return comment_from(i_, i_);
  while (i_ < size) {
    if (skim_) {
      if (skim() == Step::rescan) return Step::rescan;
      if (i_ == size) break;
    } else if (!every_word_ && !needs_all_ && tokens_.size() >= statement_base_ + kept_tokens) {
      skim_ = true;
      continue;
    }
    if (const Step step = read_token(); step != Step::go_on) return step;
  }
  text_end = size;
  return Step::line_done;
}

// Passes over the bytes of a skimmed statement that decide nothing, to the
// next that may. A REM there when it was skimmed early may have started a
// comment after THEN or ELSE among the first tokens.
Step StatementScanner::LineScan::skim() {
  for (;;) {
    i_ = early_ ? find_early_skim_stop(text_, i_) : find_skim_stop(text_, i_);
    if (i_ == text_.size() || (text_[i_] != 'M' && text_[i_] != 'm')) return Step::go_on;
    if (i_ >= 2 && same_word(text_.substr(i_ - 2, 3), "REM")) return Step::rescan;
    ++i_;
  }
}

Step StatementScanner::LineScan::read_token() {
  const char c = text_[i_];
  const ByteKind kind = byte_kind(c);
  // Words and the blanks between them first: most of a line.
  if (kind == ByteKind::letter) return read_word();
  if (kind == ByteKind::blank) {
    i_ = skip_blanks(text_, i_ + 1);
    return Step::go_on;
  }
  switch (kind) {
    case ByteKind::cr:
    case ByteKind::lf: text_end = i_; return Step::line_done;
    case ByteKind::quote: read_string(); break;
    case ByteKind::apostrophe: return comment_from(i_, i_);
    case ByteKind::colon:
      add(TokenKind::colon, i_, i_ + 1);
      start_statement();
      return Step::go_on;
    case ByteKind::equals: add(TokenKind::equals, i_, i_ + 1); break;
    case ByteKind::comma: add(TokenKind::comma, i_, i_ + 1); break;
    case ByteKind::open_paren: add(TokenKind::open_paren, i_, i_ + 1); break;
    case ByteKind::close_paren: add(TokenKind::close_paren, i_, i_ + 1); break;
    case ByteKind::digit: add(TokenKind::number, i_, number_end(text_, i_)); break;
    case ByteKind::dot: {
      // A number such as .5, or the member of a WITH block such as .x.
      const std::size_t end = dot_end(text_, i_);
      add(end > i_ + 1 ? TokenKind::number : TokenKind::other, i_, end);
      break;
    }
    case ByteKind::sigil:
      if (starts_word(text_, i_, statement_start_)) return read_word();
      add_other();
      break;
    default: add_other(); break;
  }
  statement_start_ = false;
  return Step::go_on;
}

// A word, or a `_` that continues the statement.
Step StatementScanner::LineScan::read_word() {
  const std::size_t start = i_;
  const std::size_t end = word_end(text_, start);
  // A _ right after a line number ("10_") begins the statement: it is no
  // part of the number's name, as it is none at the line's start.
  const bool lone_underscore =
      end == start + 1 && text_[start] == '_' &&
      !(start > 0 && start != line_.statement_begin && has_trait(text_[start - 1], ByteTrait::word_byte));
  if (lone_underscore) {
    if (const Step step = read_continuation(end); step != Step::go_on) return step;
  }
  // A `_` glued to a reserved word last on the line (`AND_`) continues the
  // statement, as QB64 reads it; the word is the part before it.
  if (end > start + 1 && text_[end - 1] == '_' && is_reserved_word(text_.substr(start, end - 1 - start))) {
    const std::size_t j = skip_blanks(text_, end);
    if (j == text_.size() || text_[j] == '\r' || text_[j] == '\n' || text_[j] == '\'') {
      add(TokenKind::word, start, end - 1);
      return read_continuation(end);
    }
  }
  add(TokenKind::word, start, end);
  const std::string_view word = text_.substr(start, end - start);
  if (tokens_.size() == statement_base_ + 1 && !every_word_) check_first_word(word);
  if (statement_start_ && is_rem(word)) return comment_from(start, end);
  statement_start_ = is_clause_word(word);
  while (i_ < text_.size() && text_[i_] == ' ') ++i_;
  return Step::go_on;
}

// A _ that is no part of a name (after a blank, or after `,` as FreeBASIC
// programmers write it) continues the statement when nothing but blanks or
// a comment follows it; go_on when something else does.
Step StatementScanner::LineScan::read_continuation(std::size_t after) {
  const std::size_t size = text_.size();
  const std::size_t j = skip_blanks(text_, after);
  if (j < size && text_[j] != '\r' && text_[j] != '\n' && text_[j] != '\'') return Step::go_on;
  if (j == size && !at_end_) return Step::incomplete;
  line_.continues = true;
  if (j < size && text_[j] == '\'') return comment_from(j, j);
  text_end = j;
  return Step::line_done;
}

void StatementScanner::LineScan::read_string() { add(TokenKind::string, i_, string_end(text_, i_, open_string)); }

// A statement's first word tells how many of its tokens it needs, and
// whether the rest can be skimmed at once.
void StatementScanner::LineScan::check_first_word(std::string_view word) {
  // After an IF on the line, any statement may hold that IF's ELSE and a
  // block statement after it.
  needs_all_ = after_if_ || looks_past_keyword(word);
  if (same_word(word, "IF")) after_if_ = true;
  if (skim_early_ && !needs_all_ && !may_match_row(word)) skim_ = early_ = early_used = true;
}

void StatementScanner::LineScan::start_statement() {
  statement_start_ = true;
  statement_base_ = tokens_.size();
  skim_ = false;
  early_ = false;
  needs_all_ = after_if_;
}

// The comment that starts at `begin` runs to the line end.
Step StatementScanner::LineScan::comment_from(std::size_t begin, std::size_t search_from) {
  comment = begin;
  text_end = find_line_end(text_, search_from);
  if (remark_continues(text_, begin, text_end)) {
    line_.continues = true;
    in_remark_ = true;
  }
  return Step::line_done;
}

// Other bytes side by side make one token.
void StatementScanner::LineScan::add_other() {
  if (!tokens_.empty() && tokens_.back().kind == TokenKind::other && tokens_.back().end == i_) {
    tokens_.back().end = ++i_;
  } else {
    add(TokenKind::other, i_, i_ + 1);
  }
}

bool StatementScanner::scan_line(std::string_view text, std::size_t begin, std::uint32_t line_index, bool at_end,
                                 PhysicalLine& line, std::vector<Token>& tokens) {
  Outcome outcome = scan(text, begin, line_index, at_end, !every_word_, line, tokens);
  if (outcome == Outcome::rescan) outcome = scan(text, begin, line_index, at_end, false, line, tokens);
  return outcome == Outcome::scanned;
}

// Skimming a statement right after its first word finds the same strings,
// comments, separators and `_` as skimming it after its first four tokens,
// but for a REM after THEN or ELSE among those tokens; and it leaves a
// continued statement in another state. So a line where either could be is
// scanned again the plain way.
StatementScanner::Outcome StatementScanner::scan(std::string_view text, std::size_t begin, std::uint32_t line_index,
                                                 bool at_end, bool skim_early, PhysicalLine& line,
                                                 std::vector<Token>& tokens) {
  const std::size_t tokens_before = tokens.size();
  const auto undo = [&](Outcome outcome) {
    tokens.resize(tokens_before);
    return outcome;
  };
  if (line_index == 0) at_statement_start_ = true;
  if (!read_line_start(text, begin, line_index == 0, at_end, line)) return Outcome::incomplete;
  LineScan scan(*this, text, line_index, at_end, skim_early, line, tokens);
  const Step step = scan.run();
  if (step == Step::incomplete) return undo(Outcome::incomplete);
  if (step == Step::rescan) return undo(Outcome::rescan);
  if (!read_line_end(text, scan.text_end, at_end, line)) return undo(Outcome::incomplete);
  if (scan.early_used && line.continues) return undo(Outcome::rescan);
  settle_line_text(text, scan.text_end, scan.comment, scan.open_string, line);
  scan.keep_state(*this);
  return Outcome::scanned;
}

}  // namespace quillmar
