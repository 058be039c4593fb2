#include "modern/spacing.h"

#include <cstring>

#include "modern/lexical_core.h"
#include "modern/reserved_words.h"
#include "modern/settled_spacing.h"
#include "modern/spacing_lexicon.h"

namespace quillmar {

namespace {

using Kind = StatementSpacing::Kind;
using Role = StatementSpacing::Role;
using Token = StatementSpacing::Token;

bool ends_word(Kind kind) {
  return kind == Kind::word || kind == Kind::name || kind == Kind::keyword || kind == Kind::number;
}

bool is_sign(std::string_view op) { return op.size() == 1 && (op[0] == '+' || op[0] == '-'); }

constexpr std::size_t keep_gap = std::string_view::npos;

// text[begin, end), with no bounds check: the offsets are the line's own.
std::string_view part(std::string_view text, std::size_t begin, std::size_t end) {
  return {text.data() + begin, end - begin};
}

// Whether text[0, end) holds nothing but words with one blank or none
// between them, as most lines without operators or separators do: no rule
// changes such a line.
bool is_plain(std::string_view text, std::size_t end) {
  for (std::size_t i = 0; i < end; ++i) {
    const SpaceClass kind = space_class(text[i]);
    if (kind == SpaceClass::word) continue;
    if (text[i] != ' ' || space_class(text[i + 1]) != SpaceClass::word) return false;
  }
  return true;
}

}  // namespace

void StatementSpacing::add(Kind kind, std::size_t begin, std::size_t end, bool first) {
  tokens_[count_++] = {
      static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end), kind, Role::unclear, first, 0};
}

void StatementSpacing::classify(std::string_view text, Token& token) const {
  if (token.kind == Kind::word) {
    const std::string_view word = part(text, token.begin, token.end);
    token.kind = is_reserved_word(word) ? Kind::keyword : Kind::name;
  }
  if (token.kind == Kind::keyword && (token.traits & traits_known) == 0) {
    token.traits = traits_of_word(part(text, token.begin, token.end)) | traits_known;
  }
}

bool StatementSpacing::read_tokens(std::string_view text, std::size_t end) {
  // A line has fewer tokens than bytes; two more for its `_` and comment.
  if (tokens_.size() < end + 2) tokens_.resize(end + 2);
  rem_ = std::string_view::npos;
  bool clear = true;
  // The tokens and the state carried from line to line are held in locals
  // while the line is read, and stored once at the end: a store of a
  // token's bytes could otherwise be any member's.
  Token* const tokens = tokens_.data();
  std::size_t count = 0;
  bool statement_start = statement_start_;
  bool in_data = in_data_;
  const auto add = [tokens, &count](Kind kind, std::size_t begin, std::size_t stop, bool first = false) {
    tokens[count++] = {
        static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(stop), kind, Role::unclear, first, 0};
  };
  const auto finish = [&]() {
    count_ = count;
    statement_start_ = statement_start;
    in_data_ = in_data;
    return clear;
  };
  std::size_t i = 0;
  while (i < end) {
    const char c = text[i];
    const SpaceClass kind = space_class(c);
    if (kind == SpaceClass::blank) {
      ++i;
      continue;
    }
    if (in_data) {
      // The items run to a `:` outside strings; their blanks are data.
      std::size_t stop = i;
      while (stop < end && text[stop] != ':') stop = text[stop] == '"' ? string_stop(text, stop, end) : stop + 1;
      std::size_t last = stop;
      while (last > i && is_blank(text[last - 1])) --last;
      add(Kind::data, i, last);
      i = stop;
      if (stop < end) in_data = false;
      continue;
    }
    const bool first = statement_start;
    statement_start = false;
    switch (kind) {
      case SpaceClass::word: {
        std::size_t stop = i + 1;
        stop = word_run_end(text.data(), stop, end);
        if (is_digit_byte(c) || (c == '.' && i + 1 < end && is_digit_byte(text[i + 1]))) {
          // 1E-3 and 1.5D+3 are one number with the sign of their exponent.
          const char last = upper_byte(text[stop - 1]);
          if ((last == 'E' || last == 'D') && stop + 1 < end && (text[stop] == '+' || text[stop] == '-') &&
              is_digit_byte(text[stop + 1])) {
            stop += 2;
            stop = word_run_end(text.data(), stop, end);
          }
          if (!reads_as_number(part(text, i, stop))) clear = false;
          add(Kind::number, i, stop);
        } else if (has_trait(c, ByteTrait::letter)) {
          const std::string_view word = part(text, i, stop);
          Kind word_kind = Kind::word;
          if (is_rem(word)) {
            // A comment, after THEN or ELSE too, or after a statement without
            // a colon (GOSUB 90 REM ...), whether or not the line's reading
            // marked it as one: what follows is left as it is.
            rem_ = i;
            return finish();
          }
          if (first) {
            // DEFINT A-Z: letter ranges, copied as they stand like the items of DATA.
            if ((word.size() == 4 && same_word(word, "DATA")) || is_letter_range_word(word)) in_data = true;
          } else if (count > 0 && tokens[count - 1].kind == Kind::word) {
            // CALL Draw(x): the name of a SUB, even one spelt as a keyword.
            const Token& before = tokens[count - 1];
            if (before.end - before.begin == 4 && same_word(part(text, before.begin, before.end), "CALL")) {
              word_kind = Kind::name;
            }
          }
          add(word_kind, i, stop, first);
          statement_start = is_clause_word(word);
        } else if (c == '.' || c == '#') {
          if (c == '#' && first && i + 1 < end && has_trait(text[i + 1], ByteTrait::letter)) {
            // #define: the preprocessor keeps its lines, as metacommands do.
            verbatim_ = true;
            return finish();
          }
          add(Kind::name, i, stop);
        } else if (c == '&' && i + 1 < stop && is_radix_letter(text[i + 1])) {
          if (!reads_as_radix_number(part(text, i, stop))) clear = false;
          add(Kind::number, i, stop);
        } else if (c == '$' && first && i + 1 < end && has_trait(text[i + 1], ByteTrait::letter)) {
          verbatim_ = true;  // $CONSOLE, $IF
          return finish();
        } else {
          add(Kind::other, i, stop);  // & % ! $ alone, or before a name
        }
        i = stop;
        break;
      }
      case SpaceClass::quote: {
        const std::size_t stop = string_stop(text, i, end);
        add(Kind::string, i, stop);
        i = stop;
        break;
      }
      case SpaceClass::op: {
        const std::size_t stop = i + 1 < end && is_operator_pair(c, text[i + 1]) ? i + 2 : i + 1;
        // p->x: a member through a pointer keeps its blanks.
        add(c == '-' && stop == i + 2 && text[i + 1] == '>' ? Kind::other : Kind::op, i, stop);
        i = stop;
        break;
      }
      case SpaceClass::open_paren:
        add(Kind::open_paren, i, i + 1);
        ++i;
        break;
      case SpaceClass::close_paren:
        add(Kind::close_paren, i, i + 1);
        ++i;
        break;
      case SpaceClass::comma:
        add(Kind::comma, i, i + 1);
        ++i;
        break;
      case SpaceClass::semicolon:
        add(Kind::semicolon, i, i + 1);
        ++i;
        break;
      case SpaceClass::colon:
        add(Kind::colon, i, i + 1);
        statement_start = true;
        ++i;
        break;
      default:
        add(Kind::other, i, i + 1);
        ++i;
        break;
    }
  }
  return finish();
}

// An operator is binary after a value, a sign is unary where a value must
// come; anywhere else its blanks stay as they are.
void StatementSpacing::settle_role(std::string_view text, std::size_t k) {
  Token& token = tokens_[k];
  {
    const std::string_view op = part(text, token.begin, token.end);
    const bool sign = is_sign(op);
    Token* before = k > 0 ? &tokens_[k - 1] : (has_last_ ? &last_ : nullptr);
    const Token* after = k + 1 < count_ ? &tokens_[k + 1] : nullptr;
    TokenBeforeOperator facts{Kind::other, false, 0, false};
    if (before != nullptr) {
      // A word of the line before is classified already.
      if (k > 0 && before->kind == Kind::word) classify(text, *before);
      facts = {before->kind, before->role == Role::binary, before->traits, before->statement_first};
    }
    const bool point_dash = before != nullptr && before->kind == Kind::close_paren && op == "-" && after != nullptr &&
                            (after->kind == Kind::open_paren ||
                             (after->kind == Kind::word && same_word(part(text, after->begin, after->end), "STEP")));
    const Role role = operator_role(before != nullptr ? &facts : nullptr, sign, op == "=", point_dash);
    token.role = role;
  }
}

std::size_t StatementSpacing::gap_before(std::string_view text, std::size_t index) {
  Token& before = tokens_[index - 1];
  Token& after = tokens_[index];
  Kind left = before.kind;
  const Kind right = after.kind;
  // A `_` glued to the word or suffix before it is read with it (AND_, x&_):
  // a blank put between them would split the word.
  if (right == Kind::continuation) {
    const bool glued =
        before.end == after.begin && after.begin > 0 && space_class(text[after.begin - 1]) == SpaceClass::word;
    return glued ? keep_gap : 1;
  }
  if (right == Kind::comment) return left == Kind::colon ? 1 : keep_gap;
  if (left == Kind::other || right == Kind::other || left == Kind::data || right == Kind::data) return keep_gap;
  if (ends_word(left) && ends_word(right)) {
    // f(x).length: a member keeps its blanks; words stay apart or together as they were.
    if (text[after.begin] == '.' || before.end == after.begin) return keep_gap;
    return 1;
  }
  if ((right == Kind::name || right == Kind::word) && text[after.begin] == '.') return keep_gap;
  if (right == Kind::colon) {
    // `x :` is a statement, `x:` at a line's start a label.
    if (index == 1 && role_ == LineRole::first) {
      classify(text, before);
      if (before.kind == Kind::name) return keep_gap;
    }
    return 0;
  }
  if (left == Kind::colon) return 1;
  if (right == Kind::comma || right == Kind::semicolon) {
    // LOCATE , 5 and PRINT ; x: a statement's keyword keeps its blank.
    if (left == Kind::word && before.statement_first) classify(text, before);
    if (before.kind == Kind::keyword && before.statement_first) return 1;
    return left == Kind::op ? keep_gap : 0;
  }
  if (left == Kind::comma || left == Kind::semicolon) return right == Kind::close_paren ? 0 : 1;
  if (right == Kind::close_paren) return left == Kind::op ? keep_gap : 0;
  if (left == Kind::open_paren) return right != Kind::op || after.role == Role::unary ? 0 : keep_gap;
  if (right == Kind::open_paren) {
    classify(text, before);
    left = before.kind;
    if (left == Kind::name) {
      if (index >= 2 && tokens_[index - 2].kind != Kind::name) {
        Token& two_before = tokens_[index - 2];
        classify(text, two_before);
        if (two_before.kind == Kind::keyword && (two_before.traits & definer) != 0) return keep_gap;
      }
      return 0;
    }
    if (left == Kind::keyword) {
      if ((before.traits & function_word) != 0) return 0;
      if (before.statement_first || (before.traits & paren_blank) != 0) return 1;
      return keep_gap;
    }
    if (left == Kind::op) return before.role == Role::binary ? 1 : (before.role == Role::unary ? 0 : keep_gap);
    return keep_gap;
  }
  if (right == Kind::op) {
    if (after.role == Role::binary) return 1;
    if (after.role == Role::unary) {
      if (left == Kind::word) classify(text, before);
      const bool after_keyword = before.kind == Kind::keyword;
      return after_keyword || (left == Kind::op && before.role == Role::binary) ? 1 : keep_gap;
    }
    return keep_gap;
  }
  if (left == Kind::op) {
    if (before.role == Role::binary) return 1;
    if (before.role == Role::unary && (ends_word(right) || right == Kind::string)) return 0;
    return keep_gap;
  }
  // "a""b" is one string in some dialects and two in others.
  if (left == Kind::string && right == Kind::string) return keep_gap;
  if ((left == Kind::string && ends_word(right)) || (ends_word(left) && right == Kind::string) ||
      (left == Kind::close_paren && (ends_word(right) || right == Kind::string))) {
    return 1;
  }
  return keep_gap;
}

void StatementSpacing::respace_apart(OutputBytes& out, std::size_t at, std::size_t comment, bool continues,
                                     LineRole role) {
  respace(out, at, comment, continues, role);
}

void StatementSpacing::respace_by_tokens(OutputBytes& out, std::size_t at, std::size_t comment, bool continues,
                                         std::size_t code_end, bool plain_passes) {
  const std::string_view text(out.data() + at, out.size() - at);
  if (plain_passes && is_plain(text, code_end)) return;
  const std::size_t underscore = continues ? code_end - 1 : code_end;
  bool clear = read_tokens(text, underscore) && !verbatim_;
  if (clear && numbered_) {
    // A numbered line with no blank in its code may be crunched: PRINTX is PRINT X to GW-BASIC.
    const std::size_t checked_end = rem_ != std::string_view::npos ? rem_ : code_end;
    bool blank_found = checked_end == 0;
    for (std::size_t i = 0; i < checked_end && !blank_found; ++i) {
      if (text[i] == '"') {
        i = string_stop(text, i, checked_end) - 1;
      } else {
        blank_found = is_blank(text[i]);
      }
    }
    clear = blank_found;
  }
  if (!clear || count_ == 0) {
    if (continues && count_ > 0) keep_last(text);
    return;
  }
  const std::size_t code_tokens = count_;
  if (rem_ != std::string_view::npos) {
    continues = false;
    add(Kind::comment, rem_, text.size());
  } else if (continues) {
    add(Kind::continuation, underscore, underscore + 1);
  } else if (comment < text.size()) {
    add(Kind::comment, comment, text.size());
  }
  if (tokens_[0].kind == Kind::op) settle_role(text, 0);
  // Only a line whose blanks change is written again, from its first change
  // on; its bytes are read from a copy from then on.
  std::string_view source = text;
  bool copied = false;
  std::size_t from = 0;  // where the bytes not written yet start
  for (std::size_t k = 1; k < count_; ++k) {
    if (tokens_[k].kind == Kind::op) settle_role(source, k);
    const std::size_t gap = gap_before(source, k);
    const std::size_t begin = tokens_[k - 1].end;
    const std::size_t end = tokens_[k].begin;
    if (gap == keep_gap || (gap == 0 && begin == end) || (gap == 1 && end == begin + 1 && source[begin] == ' ')) {
      continue;
    }
    if (!copied) {
      copy_.assign(text);
      source = copy_;
      out.truncate(at + begin);
      copied = true;
    } else {
      out.append(source.data() + from, begin - from);
    }
    if (gap == 1) *out.extend(1) = ' ';
    from = end;
  }
  if (copied) out.append(source.data() + from, source.size() - from);
  count_ = code_tokens;
  if (continues) keep_last(source);
}

// The line from its first edit on is read from a copy, as the edits move
// its bytes.
void StatementSpacing::apply_edits(OutputBytes& out, std::size_t at, const GapEdits& edits) {
  const std::size_t first = edits.at[0] >> 1;
  const std::size_t size = out.size() - at - first;
  if (copy_.size() < size) copy_.resize(size);
  char* const copy = copy_.data();
  std::memcpy(copy, out.data() + at + first, size);
  out.truncate(at + first);
  std::size_t from = 0;  // where the bytes of the copy not written yet start
  for (std::uint32_t k = 0; k < edits.count; ++k) {
    const std::size_t place = (edits.at[k] >> 1) - first;
    out.append(copy + from, place - from);
    if ((edits.at[k] & 1u) != 0) {
      *out.extend(1) = ' ';
      from = place;
    } else {
      from = place + 1;
    }
  }
  out.append(copy + from, size - from);
}

void StatementSpacing::keep_last(std::string_view text) {
  classify(text, tokens_[count_ - 1]);
  last_ = tokens_[count_ - 1];
  has_last_ = true;
}

}  // namespace quillmar
