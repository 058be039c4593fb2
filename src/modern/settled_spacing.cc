#include "modern/settled_spacing.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "modern/byte_search.h"
#include "modern/lexical_core.h"
#include "modern/reserved_words.h"
#include "modern/spacing_lexicon.h"

namespace quillmar {

namespace {

// The tokens as StatementSpacing reads them (spacing.cc), with their kinds
// and the same reading of each byte. The reading here keeps the last two
// and judges each gap as the rules there do, but only gaps of one blank or
// none, which are all that a spaced line holds.
using Kind = SpacingToken;

// The kinds as the table of gaps tells them apart: a sign (+ or - alone)
// from other operators, and a member (.x) from other names.
enum Cell : std::uint8_t {
  c_word,
  c_name,
  c_keyword,
  c_number,
  c_string,
  c_op,
  c_sign,
  c_open,
  c_close,
  c_comma,
  c_semicolon,
  c_colon,
  c_data,
  c_other,
  c_member,
  c_none,  // before the first piece
  cell_count,
};

// What a gap must be, by the pieces on either side of it.
enum Want : std::uint8_t {
  any,         // one blank or none is right as it stands
  blank,       // one blank
  none,        // no blank
  after_word,  // `,` or `;` after a word: one blank after a statement's keyword, else none
  word_paren,  // `(` after a word: by what the word is
  into_op,     // before an operator: by its role
  out_of_op,   // after an operator: by its role
};

// The order of StatementSpacing::gap_before, pair by pair.
constexpr Want want_between(Cell left, Cell right) {
  const auto is_word = [](Cell c) {
    return c == c_word || c == c_name || c == c_keyword || c == c_number || c == c_member;
  };
  const auto is_op = [](Cell c) { return c == c_op || c == c_sign; };
  if (left == c_none) return any;
  if (left == c_other || right == c_other || left == c_data || right == c_data) return any;
  if (is_word(left) && is_word(right)) return any;
  if (right == c_member) return any;
  // A label keeps a blank before its `:`, which only the tokens tell.
  if (right == c_colon) return none;
  if (left == c_colon) return blank;
  if (right == c_comma || right == c_semicolon) {
    if (is_op(left)) return any;
    return left == c_word || left == c_keyword ? after_word : none;
  }
  if (left == c_comma || left == c_semicolon) return right == c_close ? none : blank;
  if (right == c_close) return is_op(left) ? any : none;
  // A sign after `(` is unary, and stays with it.
  if (left == c_open) return right == c_sign ? none : (right == c_op ? any : none);
  if (right == c_open) {
    if (left == c_word || left == c_name || left == c_keyword || left == c_member) return word_paren;
    return is_op(left) ? out_of_op : any;
  }
  if (is_op(right)) return into_op;
  if (is_op(left)) return out_of_op;
  if (left == c_string && right == c_string) return any;
  if ((left == c_string && is_word(right)) || (is_word(left) && right == c_string) ||
      (left == c_close && (is_word(right) || right == c_string))) {
    return blank;
  }
  return any;
}

struct WantTable {
  Want wants[cell_count][cell_count]{};
  constexpr WantTable() {
    for (int l = 0; l < cell_count; ++l) {
      for (int r = 0; r < cell_count; ++r) wants[l][r] = want_between(static_cast<Cell>(l), static_cast<Cell>(r));
    }
  }
};

constexpr WantTable want_table;

// The same wants as bits for QuickReading::gap_holds: whether a gap of no
// blank, or of one, holds as it stands or needs the pieces around it. A gap
// with neither bit fails.
enum GapBits : std::uint8_t {
  holds_touching = 1,
  holds_blank = 2,
  ask_touching = 4,
  ask_blank = 8,
};

constexpr std::uint8_t gap_bits(Want want, Cell left) {
  switch (want) {
    case any: return holds_touching | holds_blank;
    case blank: return holds_blank;
    case none: return holds_touching;
    // One blank before an operator is what every role wants or keeps.
    case into_op: return holds_blank | ask_touching;
    // After an operator that is no sign, binary or unclear: one blank either way.
    case out_of_op: return left == c_op ? holds_blank | ask_touching : ask_touching | ask_blank;
    default: return ask_touching | ask_blank;
  }
}

struct GapBitsTable {
  std::uint8_t bits[cell_count][cell_count]{};
  constexpr GapBitsTable() {
    for (int l = 0; l < cell_count; ++l) {
      for (int r = 0; r < cell_count; ++r) bits[l][r] = gap_bits(want_table.wants[l][r], static_cast<Cell>(l));
    }
  }
};

constexpr GapBitsTable gap_bits_table;

enum class Role : std::uint8_t { unknown, unclear, binary, unary };

struct Piece {
  std::uint32_t begin;
  std::uint32_t end;
  Kind kind;
  Cell cell;
  Role role;             // of an operator, once settled
  std::uint8_t traits;   // of a keyword, once classified
  bool first;            // the first word of a statement
  bool blank;            // one blank stands before it, else none
  bool call;             // the word CALL, whose next word is the name of a SUB
  bool must_be_unclear;  // a `-` after `)` with no blank before it, whose role the next piece settles
};

// Four letters as one number, capitals whatever their case (a byte that is
// no letter never meets a letter so).
constexpr std::uint32_t four_capitals(const char* at) {
  std::uint32_t value = 0;
  for (int k = 3; k >= 0; --k) value = value << 8 | (static_cast<unsigned char>(at[k]) & 0xDFu);
  return value;
}

constexpr std::uint32_t four(const char (&word)[5]) { return four_capitals(word); }

class QuickReading {
 public:
  explicit QuickReading(std::string_view code) : text_(code) {}

  bool settled();

 private:
  std::string_view word(const Piece& piece) const {
    return {text_.data() + piece.begin, static_cast<std::size_t>(piece.end - piece.begin)};
  }
  void classify(Piece& piece) const;
  void settle(Piece* before, Piece& op, const Piece* after) const;
  bool gap_holds(Piece& after);
  bool gap_by_context(Want want, Piece& after);

  // The piece, or nullptr while it stands for none.
  Piece* if_read(Piece& piece) { return piece.cell == c_none ? nullptr : &piece; }

  std::string_view text_;
  // The last two pieces read; none stands for each until there is one.
  Piece two_before_{0, 0, Kind::other, c_none, Role::unknown, 0, false, false, false, false};
  Piece before_ = two_before_;
};

void QuickReading::classify(Piece& piece) const {
  if (piece.kind != Kind::word) return;
  const std::string_view run = word(piece);
  if (is_reserved_word(run)) {
    piece.kind = Kind::keyword;
    piece.traits = traits_of_word(run) | traits_known;
  } else {
    piece.kind = Kind::name;
  }
}

// The role of an operator from the pieces around it, as
// StatementSpacing::settle_role gives it. `after` only matters for a `-`
// after `)`.
void QuickReading::settle(Piece* before, Piece& op, const Piece* after) const {
  if (op.role != Role::unknown) return;
  const bool sign = op.cell == c_sign;
  TokenBeforeOperator facts{Kind::other, false, 0, false};
  if (before != nullptr) {
    classify(*before);
    facts = {before->kind, before->role == Role::binary, before->traits, before->first};
  }
  const bool point_dash =
      before != nullptr && before->kind == Kind::close_paren && sign && text_[op.begin] == '-' && after != nullptr &&
      (after->kind == Kind::open_paren || (after->kind == Kind::word && same_word(word(*after), "STEP")));
  Role role = Role::unclear;
  switch (operator_role(before != nullptr ? &facts : nullptr, sign, op.end - op.begin == 1 && text_[op.begin] == '=',
                        point_dash)) {
    case OperatorRole::unclear: role = Role::unclear; break;
    case OperatorRole::binary: role = Role::binary; break;
    case OperatorRole::unary: role = Role::unary; break;
  }
  op.role = role;
}

// The gaps whose want depends on more than the kinds on either side: the
// rules of StatementSpacing::gap_before for them, in its order.
bool QuickReading::gap_by_context(Want want, Piece& after) {
  Piece& before = before_;
  const bool blank = after.blank;
  switch (want) {
    case after_word:
      if (!before.first) return !blank;
      classify(before);
      return blank == (before.kind == Kind::keyword);
    case word_paren:
      if (!blank && !before.first && before.kind == Kind::word) {
        // Touching its `(`, a word after a statement's first changes only
        // as a reserved word that wants a blank there (AND (b)): a word
        // without that trait stands as it is, whatever it is.
        const std::uint8_t traits = traits_of_word(word(before));
        return (traits & paren_blank) == 0 || (traits & function_word) != 0;
      }
      classify(before);
      if (before.kind == Kind::name) {
        if (two_before_.cell != c_none && two_before_.kind != Kind::name) {
          classify(two_before_);
          if (two_before_.kind == Kind::keyword && (two_before_.traits & definer) != 0) return true;
        }
        return !blank;
      }
      if ((before.traits & function_word) != 0) return !blank;
      if (before.first || (before.traits & paren_blank) != 0) return blank;
      return true;
    case into_op:
      // One blank before an operator is what every role wants or keeps.
      if (blank) return true;
      if (before.kind == Kind::close_paren && after.cell == c_sign && text_[after.begin] == '-') {
        // LINE (0, 0)-(9, 9): a point's dash if what follows says so.
        after.must_be_unclear = true;
        return true;
      }
      settle(&before, after, nullptr);
      if (after.role == Role::binary) return false;
      if (after.role == Role::unary) {
        classify(before);
        return !(before.kind == Kind::keyword || (before.kind == Kind::op && before.role == Role::binary));
      }
      return true;
    case out_of_op:
      if (before.cell == c_op && blank) return true;  // binary or unclear: one blank either way
      settle(if_read(two_before_), before, &after);
      if (before.role == Role::binary) return blank;
      if (before.role == Role::unary) return !blank;
      return true;
    default: return true;
  }
}

bool QuickReading::gap_holds(Piece& after) {
  if (before_.kind == Kind::op) {
    if (before_.must_be_unclear) {
      settle(&two_before_, before_, &after);
      if (before_.role != Role::unclear) return false;
    }
    // An operator before an operator: its role, while the piece before it is at hand.
    if (after.kind == Kind::op) settle(if_read(two_before_), before_, &after);
  }
  const unsigned bits = gap_bits_table.bits[before_.cell][after.cell] >> (after.blank ? 1 : 0);
  if ((bits & holds_touching) != 0) return true;
  if ((bits & ask_touching) == 0) return false;
  return gap_by_context(want_table.wants[before_.cell][after.cell], after);
}

bool QuickReading::settled() {
  const std::size_t end = text_.size();
  const char* const data = text_.data();
  std::size_t i = 0;
  bool statement_start = true;
  bool in_data = false;
  while (i < end) {
    const bool blank = data[i] == ' ';
    if (blank && ++i == end) break;
    // A tab or a second blank: the tokens judge them.
    if (space_class(data[i]) == SpaceClass::blank) return false;
    Piece piece{static_cast<std::uint32_t>(i), 0, Kind::other, c_other, Role::unknown, 0, false, blank, false, false};
    std::size_t stop = i + 1;
    if (in_data) {
      // The items run to a `:` outside strings; their blanks are data.
      stop = find_first_stop<':', '"'>(text_, i);
      while (stop < end && data[stop] == '"') {
        const std::size_t quote = find_first_stop<'"'>(text_, stop + 1);
        stop = quote < end ? find_first_stop<':', '"'>(text_, quote + 1) : end;
      }
      std::size_t last = stop;
      while (last > i && is_blank(data[last - 1])) --last;
      piece.kind = Kind::data;
      piece.cell = c_data;
      piece.end = static_cast<std::uint32_t>(last);
      if (stop < end) in_data = false;
    } else {
      const bool first = statement_start;
      statement_start = false;
      const char c = data[i];
      switch (space_class(c)) {
        case SpaceClass::word: {
          stop = word_run_end(data, stop, end);
          if (has_trait(c, ByteTrait::letter)) {
            piece.kind = Kind::word;
            piece.cell = c_word;
            const std::size_t size = stop - i;
            if (size == 4) {
              const std::uint32_t letters = four_capitals(data + i);
              if (first) {
                in_data = letters == four("DATA");
              } else if (before_.call) {
                piece.kind = Kind::name;
                piece.cell = c_name;
              }
              piece.call = piece.kind == Kind::word && letters == four("CALL");
              statement_start = letters == four("THEN") || letters == four("ELSE");
            } else if (first) {
              in_data = (size == 6 || size == 7) && is_letter_range_word(text_.substr(i, size));
            } else if (before_.call) {
              piece.kind = Kind::name;
              piece.cell = c_name;
            }
            piece.first = first;
          } else if (is_digit_byte(c) || (c == '.' && i + 1 < end && is_digit_byte(data[i + 1]))) {
            const char last = upper_byte(data[stop - 1]);
            if ((last == 'E' || last == 'D') && stop + 1 < end && (data[stop] == '+' || data[stop] == '-') &&
                is_digit_byte(data[stop + 1])) {
              stop += 2;
              stop = word_run_end(data, stop, end);
            }
            // Digits run into letters: a crunched line, for the tokens.
            std::size_t digits = i;
            while (digits < stop && is_digit_byte(data[digits])) ++digits;
            if (digits != stop && !reads_as_number(text_.substr(i, stop - i))) return false;
            piece.kind = Kind::number;
            piece.cell = c_number;
          } else if (c == '.' || c == '#') {
            // #define and $CONSOLE keep their lines as they stand: at a line's
            // start they are all there is to read.
            if (c == '#' && first && i + 1 < end && has_trait(data[i + 1], ByteTrait::letter))
              return before_.cell == c_none;
            piece.kind = Kind::name;
            piece.cell = c == '.' ? c_member : c_name;
          } else if (c == '&' && i + 1 < stop && is_radix_letter(data[i + 1])) {
            if (!reads_as_radix_number(text_.substr(i, stop - i))) return false;
            piece.kind = Kind::number;
            piece.cell = c_number;
          } else if (c == '$' && first && i + 1 < end && has_trait(data[i + 1], ByteTrait::letter)) {
            return before_.cell == c_none;
          }
          break;
        }
        case SpaceClass::quote: {
          const std::size_t quote = find_first_stop<'"'>(text_, i + 1);
          stop = quote < end ? quote + 1 : end;
          piece.kind = Kind::string;
          piece.cell = c_string;
          break;
        }
        case SpaceClass::op:
          if (stop < end && is_operator_pair(c, data[stop])) ++stop;
          // p->x: a member through a pointer keeps its blanks.
          if (!(c == '-' && stop == i + 2 && data[i + 1] == '>')) {
            piece.kind = Kind::op;
            piece.cell = stop == i + 1 && (c == '+' || c == '-') ? c_sign : c_op;
          }
          break;
        case SpaceClass::open_paren:
          piece.kind = Kind::open_paren;
          piece.cell = c_open;
          break;
        case SpaceClass::close_paren:
          piece.kind = Kind::close_paren;
          piece.cell = c_close;
          break;
        case SpaceClass::comma:
          piece.kind = Kind::comma;
          piece.cell = c_comma;
          break;
        case SpaceClass::semicolon:
          piece.kind = Kind::semicolon;
          piece.cell = c_semicolon;
          break;
        case SpaceClass::colon:
          piece.kind = Kind::colon;
          piece.cell = c_colon;
          statement_start = true;
          break;
        default: break;
      }
      piece.end = static_cast<std::uint32_t>(stop);
    }
    i = stop;
    if (!gap_holds(piece)) return false;
    two_before_ = before_;
    before_ = piece;
  }
  if (before_.must_be_unclear) {
    settle(&two_before_, before_, nullptr);
    return before_.role == Role::unclear;
  }
  return true;
}

// The first look: a reading of the common spaced shapes (x = a + b * (c -
// 1), PRINT "x"; y, a(i) = b(i) * 2, CALL f(x, y)) that builds no pieces.
// It keeps only what the piece before a gap was, as one small state, and
// the run of the last word; a gap is judged by one look at a table of that
// state and the class of the byte that starts the next piece. What a word
// is matters only before a `(` or a sign, and there two loads tell most
// names from the words that matter. A gap that the rules surely change
// sends the line to the tokens at once; a shape it does not know leaves the
// line to the quick reading.

// What a byte starts, for the first look.
enum Start : std::uint8_t {
  s_letter,     // a word: A-Z, a-z, _
  s_digit,      // a number
  s_hash,       // #1, or #define at a statement's start
  s_wordish,    // a run of word bytes led by $ % !
  s_dot,        // .x, a member (.5, a number, is for the quick reading)
  s_ampersand,  // &H1F (& alone, or before a name, is for the quick reading)
  s_quote,      // a string
  s_sign,       // + or -
  s_op,         // the other operator bytes
  s_open,       // (
  s_close,      // )
  s_separator,  // , or ;
  s_colon,      // :
  s_odd,        // a second blank, a tab, any other byte: for the quick reading
  start_count,
};

// A row of the table of gaps for each Left, padded so that a row is found by a shift.
constexpr int start_row = 16;
static_assert(start_count <= start_row);

constexpr std::array<Start, 256> make_starts() {
  std::array<Start, 256> starts{};
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    Start start = s_odd;
    switch (space_classes[static_cast<unsigned char>(c)]) {
      case SpaceClass::word:
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
          start = s_letter;
        } else if (c >= '0' && c <= '9') {
          start = s_digit;
        } else {
          start = c == '#' ? s_hash : (c == '.' ? s_dot : (c == '&' ? s_ampersand : s_wordish));
        }
        break;
      case SpaceClass::quote: start = s_quote; break;
      case SpaceClass::op: start = c == '+' || c == '-' ? s_sign : s_op; break;
      case SpaceClass::open_paren: start = s_open; break;
      case SpaceClass::close_paren: start = s_close; break;
      case SpaceClass::comma:
      case SpaceClass::semicolon: start = s_separator; break;
      case SpaceClass::colon: start = s_colon; break;
      default: break;
    }
    starts[static_cast<std::size_t>(b)] = start;
  }
  return starts;
}

constexpr std::array<Start, 256> starts = make_starts();

// What the piece before a gap was, as far as the gap depends on it.
enum Left : unsigned {
  l_start,       // nothing read yet
  l_word,        // a word that neither starts its statement nor follows CALL
  l_first_word,  // the first word of a statement
  l_name,        // a name for sure: #1, or the word after CALL
  l_number,
  l_wordish,  // a run led by $ % !: only blanks and words stand beside it here
  l_string,
  l_open,
  l_close,
  l_separator,
  l_colon,
  l_clause,  // THEN or ELSE: a statement starts after it
  l_call,    // CALL: the name of a SUB follows
  // An operator, by the roles it may have: binary wants one blank after
  // it, unary (a sign) none, and unclear keeps what stands.
  l_binary,
  l_unary,
  l_unclear,
  l_binary_or_unclear,
  l_unary_or_unclear,
  left_count,
};

enum LookBits : std::uint8_t {
  touching_holds = 1,  // no blank holds as it stands
  blank_holds = 2,     // one blank holds as it stands
  ask_further = 4,     // else by what the word before `(` is, or what follows a `-` after `)`
  // Where a gap fails, whether the rules surely change it, so that the
  // quick reading need not look again: with no blank, with one, and with no
  // blank when the word before is no reserved word (a name's operator is
  // binary).
  touching_changes = 8,
  blank_changes = 16,
  touching_changes_after_name = 32,
};

// The rules of StatementSpacing::gap_before for the pieces that the first
// look reads, in its order; a gap that the piece before, its class and the
// byte after do not settle holds in neither form, and goes to the quick
// reading.
constexpr std::uint8_t look_holds(Left left, Start right) {
  constexpr std::uint8_t touching = touching_holds;
  constexpr std::uint8_t blank = blank_holds;
  constexpr std::uint8_t either = touching_holds | blank_holds;
  constexpr std::uint8_t neither = 0;
  if (right == s_odd) return neither;
  // The first piece: no gap before it.
  if (left == l_start) return touching;
  const bool is_op = left >= l_binary;
  // What the role of the operator before wants of a value or a `(` after it.
  const std::uint8_t by_role = left == l_binary || left == l_binary_or_unclear ? blank
                               : left == l_unclear                             ? either
                                                                               : touching;
  switch (right) {
    case s_letter:
    case s_digit:
    case s_ampersand:
    case s_hash:
    case s_quote:
      if (is_op) return by_role;
      if (left == l_open) return touching;
      if (left == l_wordish) return right == s_quote ? neither : blank;
      // "a""b" keeps what stands.
      if (left == l_string && right == s_quote) return either;
      return blank;
    case s_wordish:
      return left == l_word || left == l_first_word || left == l_name || left == l_number || left == l_wordish ||
                     left == l_clause || left == l_call
                 ? blank
                 : neither;
    // f(x).length: a member keeps what stands before it.
    case s_dot: return either;
    case s_open:
      if (is_op) return by_role;
      switch (left) {
        case l_word:
        case l_first_word: return ask_further;
        case l_name:
        case l_open: return touching;
        case l_number:
        case l_string:
        case l_close: return either;
        case l_separator:
        case l_colon: return blank;
        default: return neither;
      }
    case s_close:
      if (is_op) return either;
      if (left == l_colon) return blank;
      return left == l_wordish || left == l_clause || left == l_call ? neither : touching;
    case s_separator:
      if (is_op) return either;
      if (left == l_colon) return blank;
      // After a statement's first word, by whether it is a keyword (PRINT ; x).
      return left == l_first_word || left == l_wordish || left == l_clause || left == l_call ? neither : touching;
    case s_colon:
      // `x :` is a label's, which the tokens tell.
      return touching;
    case s_sign:
    case s_op:
      if (left == l_separator || left == l_colon) return blank;
      if (left == l_open) return right == s_sign ? touching : either;
      // LINE (0, 0)-(9, 9): a point's dash keeps what stands.
      if (left == l_close && right == s_sign) return blank | ask_further;
      // One blank before an operator is what every role wants or keeps.
      return left == l_wordish || left == l_clause || left == l_call ? neither : blank;
    default: return neither;
  }
}

// Where look_holds fails, whether the rules surely change the gap: only
// where the piece before and the byte after tell the tokens on either side
// for sure.
constexpr std::uint8_t look_changes(Left left, Start right) {
  const std::uint8_t holds = look_holds(left, right);
  if (left == l_start || right == s_odd || (holds & ask_further) != 0) return 0;
  const bool value = right == s_letter || right == s_digit || right == s_hash || right == s_quote;
  std::uint8_t changes = 0;
  switch (left) {
    // After `,` `;` `:` one blank, but none before `)` `,` `;`: a word, a
    // number, a string, a `(` or an operator after them is sure.
    case l_separator:
    case l_colon:
      if (value || right == s_open || right == s_sign || right == s_op || right == s_close) {
        changes = touching_changes | blank_changes;
      }
      break;
    // After `(` none before a value.
    case l_open:
      if (value || right == s_close) changes = blank_changes;
      break;
    // After a binary operator one blank before a value or `(`, after a sign none.
    case l_binary:
      if (value || right == s_open) changes = touching_changes;
      break;
    case l_unary:
      if (value || right == s_open) changes = blank_changes;
      break;
    case l_word:
    case l_first_word:
    case l_name:
    case l_number:
    case l_string:
    case l_close:
      // One blank between a value and a word or string (PRINT"x", "a"b, )x),
      // none before `)`.
      if (value && !(left == l_string && right == s_quote)) changes = touching_changes;
      if (right == s_close) changes = blank_changes;
      if (right == s_separator && left != l_first_word) changes = blank_changes;
      // An operator after a value is binary: x=1 wants blanks. After a word,
      // only if it is a name, and a sign after a statement's first name is unclear.
      if (right == s_op || (right == s_sign && left != l_close && left != l_first_word)) {
        changes = left == l_word || left == l_first_word ? touching_changes_after_name : touching_changes;
      }
      break;
    default: break;
  }
  // Only a form that fails.
  if ((holds & touching_holds) != 0) changes &= ~(touching_changes | touching_changes_after_name);
  if ((holds & blank_holds) != 0) changes &= ~blank_changes;
  return changes;
}

constexpr std::uint8_t look_gap(Left left, Start right) { return look_holds(left, right) | look_changes(left, right); }

struct LookTable {
  std::uint8_t gaps[left_count][start_row]{};
  constexpr LookTable() {
    for (unsigned l = 0; l < left_count; ++l) {
      for (int r = 0; r < start_count; ++r) gaps[l][r] = look_gap(static_cast<Left>(l), static_cast<Start>(r));
    }
  }
};

constexpr LookTable look_table;

Left left_of_role(OperatorRole role) {
  switch (role) {
    case OperatorRole::binary: return l_binary;
    case OperatorRole::unary: return l_unary;
    default: return l_unclear;
  }
}

// The role of an operator after the piece `left` (and the word, for a
// sign after one), as operator_role gives it, as the roles it may have.
Left role_after(Left left, bool sign, std::string_view word) {
  switch (left) {
    case l_start:
    case l_open:
    case l_separator:
    case l_colon: return sign ? l_unary : l_unclear;
    case l_number:
    case l_string:
    case l_name: return l_binary;
    // A point's dash after `)` is unclear: LINE (0, 0)-(9, 9).
    case l_close: return sign ? l_binary_or_unclear : l_binary;
    case l_binary: return sign ? l_unary : l_unclear;
    case l_binary_or_unclear: return sign ? l_unary_or_unclear : l_unclear;
    case l_word:
    case l_first_word: {
      // After a name binary, after a keyword binary or unclear, but for a
      // sign after the words that want a value.
      const bool first = left == l_first_word;
      // After a name binary: x=1 wants its blanks.
      if (!sign) return may_be_reserved_word(word) ? l_binary_or_unclear : l_binary;
      if (!may_be_reserved_word(word)) return first ? l_unclear : l_binary;
      if (!first && !may_be_expression_word(word.data(), word.size())) return l_binary_or_unclear;
      if (!is_reserved_word(word)) return first ? l_unclear : l_binary;
      const TokenBeforeOperator facts{Kind::keyword, false,
                                      static_cast<std::uint8_t>(traits_of_word(word) | traits_known), first};
      return left_of_role(operator_role(&facts, true, false, false));
    }
    default: return l_unclear;
  }
}

// Whether the gap before a `(` after `word` holds as it stands.
bool paren_gap_holds(Left left, std::string_view word, bool blank) {
  // One blank: a keyword that is no function wants it or keeps it (IF (a),
  // LINE (0, 0)), a name changes unless it is declared (SUB f (a)).
  if (blank) return may_be_reserved_word(word) && is_reserved_word(word) && (traits_of_word(word) & function_word) == 0;
  if (left == l_word) {
    // A word after a statement's first changes only as a reserved word that
    // wants a blank there (AND (b)).
    if (!may_be_expression_word(word.data(), word.size())) return true;
    const std::uint8_t traits = traits_of_word(word);
    return (traits & paren_blank) == 0 || (traits & function_word) != 0;
  }
  // A statement's first word: a name, or a function (a(i) = 1, MID$(a$, 1) = "x").
  if (!may_be_reserved_word(word) || !is_reserved_word(word)) return true;
  return (traits_of_word(word) & function_word) != 0;
}

// Where the run of word bytes from `from` ends: four bytes a step, as
// word_run_end does, and inline in the first look's loop.
[[gnu::always_inline]] inline const char* word_bytes_end(const char* from, const char* end) {
  const auto is_word_byte = [](char b) { return space_class(b) == SpaceClass::word; };
  for (; end - from >= 4; from += 4) {
    if (!is_word_byte(from[0])) return from;
    if (!is_word_byte(from[1])) return from + 1;
    if (!is_word_byte(from[2])) return from + 2;
    if (!is_word_byte(from[3])) return from + 3;
  }
  while (from < end && is_word_byte(*from)) ++from;
  return from;
}

// Whether the `-` at `dash`, right after `)`, is a point's dash: a `(`
// follows it (LINE (0, 0)-(9, 9)), so that its role is unclear.
bool is_point_dash(const char* dash, const char* end) {
  const char* next = dash + 1;
  if (next < end && (*next == '=' || *next == '>')) return false;
  if (next < end && *next == ' ') ++next;
  return next < end && *next == '(';
}

// Where the digits from `from` end, with the dots and type suffixes among
// and after them (1.5, 10#): a number that no letter ends, so that the
// tokens read it as one piece. `as_tokens` is cleared when the run, from the
// digit before `from`, does not read as a number (1.2.3), which the tokens
// leave as it stands with the rest of its line.
const char* plain_number_end(const char* from, const char* end, bool& as_tokens) {
  const char* const digit = from - 1;
  while (from < end && is_digit_byte(*from)) ++from;
  // A letter after the digits is for the caller; a dot or a suffix reads on.
  if (from == end || space_class(*from) != SpaceClass::word) return from;
  const auto in_number = [](char c) { return is_digit_byte(c) || c == '.' || is_number_suffix(c); };
  while (from < end && in_number(*from)) ++from;
  if (!reads_as_number({digit, static_cast<std::size_t>(from - digit)})) as_tokens = false;
  return from;
}

using Look = FirstLook;

// What the first look tells of `code` (see settled_spacing.h). A gap that
// surely changes is put in `edits` and the look goes on, so that a line
// whose every other gap holds or surely changes as well is respaced from
// the edits alone; once a gap has changed, a gap it cannot judge sends the
// line to the tokens (`changes`).
[[gnu::always_inline]] inline Look look_at(std::string_view code, GapEdits& edits) {
  const char* at = code.data();
  const char* const end = at + code.size();
  Left left = l_start;
  std::string_view word;  // the last word read
  // A blank at the end, which the loop need not look for after every blank.
  if (at < end && end[-1] == ' ') return Look::unsure;
  // The gaps that changed so far; the edits themselves are written to
  // memory at once, so that the loop keeps no more in its registers.
  std::uint32_t changes = 0;
  // Whether the tokens read the line as the look does: a REM or a number
  // that reads otherwise (1.2.3) leaves what follows, or the whole line, as
  // it stands, which the edits cannot tell. Seldom set, so kept in memory.
  edits.as_tokens = true;
  const auto unsure = [&changes]() { return changes != 0 ? Look::changes : Look::unsure; };
  const auto settled = [&]() {
    if (changes == 0) return Look::settled;
    edits.count = changes;
    edits.complete = edits.as_tokens && changes <= GapEdits::capacity;
    return Look::changes;
  };
  // The gap before the piece at `at` becomes the other form: a blank put
  // before the piece, or the one before it taken out.
  const auto note_change = [&](bool blank) {
    const auto place = static_cast<std::uint32_t>(at - code.data());
    if (changes < GapEdits::capacity) edits.at[changes] = blank ? (place - 1) << 1 : place << 1 | 1u;
    ++changes;
  };
  while (at < end) {
    bool blank = false;
    if (*at == ' ') {
      ++at;
      blank = true;
    }
    const char c = *at;
    const char* stop = at + 1;
    const Start start = starts[static_cast<unsigned char>(c)];
    const unsigned gap = look_table.gaps[left][start];
    if (((gap >> (blank ? 1 : 0)) & 1) == 0) {
      if ((gap & ask_further) == 0) {
        const unsigned sure = blank ? gap & blank_changes : gap & (touching_changes | touching_changes_after_name);
        if (sure == 0 || ((sure & touching_changes_after_name) != 0 && may_be_reserved_word(word))) {
          return unsure();
        }
        note_change(blank);
      } else if (start == s_open) {
        if (!paren_gap_holds(left, word, blank)) return unsure();
      } else if (c == '+') {
        // After `)` a + is binary and wants a blank before it: a(i)+1.
        note_change(false);
      } else {
        if (!is_point_dash(at, end)) return unsure();
        left = l_unclear;
        at = stop;
        continue;
      }
    }
    // Words are nearly half the pieces: a test of their own is guessed
    // better than the jump of the switch.
    if (start == s_letter) {
      stop = word_bytes_end(stop, end);
      word = {at, static_cast<std::size_t>(stop - at)};
      const bool first = ((1u << l_start | 1u << l_colon | 1u << l_clause) >> left & 1u) != 0;
      left = first ? l_first_word : (left == l_call ? l_name : l_word);
      bool items = false;  // DATA and DEFINT A-Z: what follows is copied as it stands
      if (word.size() == 4) {
        const std::uint32_t letters = four_capitals(at);
        if (letters == four("THEN") || letters == four("ELSE")) {
          left = l_clause;
        } else if (letters == four("CALL") && left != l_name) {
          left = l_call;
        }
        items = first && letters == four("DATA");
      } else if (word.size() == 3) {
        if (is_rem(word)) {
          if (changes != 0) return Look::changes;
          edits.as_tokens = false;
        }
      } else if (first && (word.size() == 6 || word.size() == 7)) {
        items = is_letter_range_word(word);
      }
      if (items) {
        // The items run to a `:` outside strings, and keep the gaps on either side of them.
        std::size_t colon = find_first_stop<':', '"'>(code, static_cast<std::size_t>(stop - code.data()));
        while (colon < code.size() && code[colon] == '"') {
          const std::size_t quote = find_first_stop<'"'>(code, colon + 1);
          colon = quote < code.size() ? find_first_stop<':', '"'>(code, quote + 1) : code.size();
        }
        if (colon == code.size()) return settled();
        stop = code.data() + colon + 1;
        left = l_colon;
      }
    } else {
      switch (start) {
        case s_digit:
          stop = plain_number_end(stop, end, edits.as_tokens);
          // 1E-3 and 1TO9 read otherwise.
          if (stop < end && space_class(*stop) == SpaceClass::word) return unsure();
          left = l_number;
          break;
        case s_ampersand:
          if (stop == end || !is_radix_letter(*stop)) return unsure();
          stop = word_bytes_end(stop, end);
          if (!reads_as_radix_number({at, static_cast<std::size_t>(stop - at)})) return unsure();
          left = l_number;
          break;
        case s_dot:
          // .5 is a number, and may have an exponent.
          if (stop < end && is_digit_byte(*stop)) return unsure();
          stop = word_bytes_end(stop, end);
          left = l_name;
          break;
        case s_hash:
        case s_wordish:
          // #define and $CONSOLE keep their lines as they stand.
          if ((c == '#' || c == '$') && stop < end && has_trait(*stop, ByteTrait::letter) &&
              (left == l_start || left == l_colon || left == l_clause)) {
            return left == l_start ? Look::settled : unsure();
          }
          stop = word_bytes_end(stop, end);
          left = start == s_hash ? l_name : l_wordish;
          break;
        case s_quote: {
          const std::size_t quote = find_first_stop<'"'>(code, static_cast<std::size_t>(stop - code.data()));
          stop = quote < code.size() ? code.data() + quote + 1 : end;
          left = l_string;
          break;
        }
        case s_sign:
        case s_op: {
          bool sign = start == s_sign;
          if (stop < end && is_operator_pair(c, *stop)) {
            // p->x keeps its blanks.
            if (c == '-' && *stop == '>') return unsure();
            ++stop;
            sign = false;
          }
          left = left == l_close && c == '+' ? l_binary : role_after(left, sign, word);
          break;
        }
        case s_open: left = l_open; break;
        case s_close: left = l_close; break;
        case s_separator: left = l_separator; break;
        case s_colon: left = l_colon; break;
        default: return unsure();
      }
    }
    at = stop;
  }
  return settled();
}

// Whether a numbered line's code holds no blank or tab outside its strings.
bool has_no_blank(std::string_view code) {
  for (std::size_t i = find_first_stop<' ', '\t', '"'>(code, 0); i < code.size();) {
    if (code[i] != '"') return false;
    const std::size_t quote = find_first_stop<'"'>(code, i + 1);
    if (quote == code.size()) return true;
    i = find_first_stop<' ', '\t', '"'>(code, quote + 1);
  }
  return true;
}

}  // namespace

FirstLook first_look(std::string_view code) {
  GapEdits edits;
  return look_at(code, edits);
}

FirstLook first_look(std::string_view code, GapEdits& edits) { return look_at(code, edits); }

bool spacing_is_settled(std::string_view code, bool numbered) {
  GapEdits edits;
  return spacing_is_settled(code, numbered, edits);
}

bool spacing_is_settled(std::string_view code, bool numbered, GapEdits& edits) {
  const Look look = look_at(code, edits);
  if (look == Look::settled) return true;
  if (numbered && has_no_blank(code)) return true;
  if (look == Look::changes) return false;
  QuickReading reading(code);
  return reading.settled();
}

}  // namespace quillmar
