#pragma once

// The blanks between the tokens of a statement's code, as `spacing = normal`
// sets them: one blank around a binary operator, none after a unary sign,
// none before `,` `;` `:` and one after, none inside parentheses or between
// a name and the `(` of its arguments, one between words. Strings, comments,
// the items of DATA and the lines of `#` and `$` statements are copied as
// they stand.
//
// Blanks are only added or removed between two tokens, never between two
// bytes of a word, a number or a type suffix, and never all of them between
// two words: the program's words stay the same words. Where the reading of
// a line is not clear it is left as it is: a number that runs into letters
// (`FORI=1TO9`, as GW-BASIC reads it), a numbered line with no blank in its
// code, and the blanks around a sign or a `(` whose role the tokens around
// it do not settle. The spacing of a line depends only on its tokens, so
// spacing its output again changes nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modern/output_bytes.h"
#include "modern/settled_spacing.h"
#include "modern/spacing_lexicon.h"

namespace quillmar {

class StatementSpacing {
 public:
  // With `quick`, a line that a quicker reading finds spaced already
  // (settled_spacing.h) is left as it is at once; without it every line is
  // read token by token, which the tests hold the quick reading to.
  explicit StatementSpacing(bool quick = true) : quick_(quick) {}

  // What a physical line is to its statement.
  enum class LineRole : std::uint8_t {
    first,           // the line that starts the statement
    first_numbered,  // the same, after a line number
    continuation,    // a line that a `_` joined to the line before
  };

  // Rewrites out[at, out.size()), the text of one physical line as the
  // layout wrote it: from where its statement (or a continuation line's
  // text) starts to where its text ends. `comment` is where its comment
  // starts, counted from `at` (the text's size when it has none); with
  // `continues` the last byte of its code is a `_` that joins the next line.
  // A line whose blanks are already as they should be is not touched.
  // Inline, for the layout's loop over ordinary lines, where most lines
  // take the first look and no more.
  [[gnu::always_inline]] inline void respace(OutputBytes& out, std::size_t at, std::size_t comment, bool continues,
                                             LineRole role);
  // The same, out of line, for the layout of whole statements, which need
  // not take it in.
  [[gnu::noinline]] void respace_apart(OutputBytes& out, std::size_t at, std::size_t comment, bool continues,
                                       LineRole role);

  using Kind = SpacingToken;

  // How an operator reads where it stands.
  using Role = OperatorRole;

  struct Token {
    std::uint32_t begin;
    std::uint32_t end;
    Kind kind;
    Role role;             // of an operator
    bool statement_first;  // the first word of a statement
    std::uint8_t traits;   // of a keyword (see spacing.cc), once asked for
  };

 private:
  // Reads text[0, end) into tokens_; false when the line is to be left as it is.
  bool read_tokens(std::string_view text, std::size_t end);
  void add(Kind kind, std::size_t begin, std::size_t end, bool first = false);
  // Sets the role of the operator tokens_[k] from the tokens around it.
  void settle_role(std::string_view text, std::size_t k);
  // The rest of respace, for the lines that neither reading leaves as they
  // are: out of line, so that the lines they settle pay for no more than
  // their own registers.
  // With `plain_passes` a line of plain words is left as it is at once.
  [[gnu::noinline]] void respace_by_tokens(OutputBytes& out, std::size_t at, std::size_t comment, bool continues,
                                           std::size_t code_end, bool plain_passes);
  // Writes out[at, out.size()) again with the edits of the first look.
  void apply_edits(OutputBytes& out, std::size_t at, const GapEdits& edits);
  // Keeps the last token of the line for the next line of the statement.
  void keep_last(std::string_view text);
  // A word read as a name or a keyword, with the traits of a keyword.
  void classify(std::string_view text, Token& token) const;
  // The blanks that go between tokens_[index - 1] and tokens_[index]: a
  // blank, none, or (npos) the bytes that stand there.
  std::size_t gap_before(std::string_view text, std::size_t index);

  bool quick_;
  std::string copy_;  // the line's text while it is written again
  std::vector<Token> tokens_;
  std::size_t count_ = 0;  // tokens of the current line in tokens_
  std::size_t rem_ = 0;    // where a REM starts a comment in the code, or npos
  // Carried from one physical line of a statement to the next.
  bool statement_start_ = true;
  bool in_data_ = false;
  bool verbatim_ = false;  // a `#` or `$` statement: the rest is copied
  bool numbered_ = false;
  LineRole role_ = LineRole::first;  // of the line being written
  bool has_last_ = false;
  Token last_{};  // the last token of the line before, its traits settled
};

inline void StatementSpacing::respace(OutputBytes& out, std::size_t at, std::size_t comment, bool continues,
                                      LineRole role) {
  if (role != LineRole::continuation) {
    statement_start_ = true;
    in_data_ = false;
    verbatim_ = false;
    has_last_ = false;
    numbered_ = role == LineRole::first_numbered;
  }
  role_ = role;
  if (verbatim_) return;
  const std::string_view text(out.data() + at, out.size() - at);
  std::size_t code_end = comment;
  while (code_end > 0 && (text[code_end - 1] == ' ' || text[code_end - 1] == '\t')) --code_end;
  // A line the layout joins to the next one hands its state on to it, which
  // only the tokens set.
  const bool joins_next = continues;
  if (continues && (code_end == 0 || text[code_end - 1] != '_')) continues = false;
  bool plain_passes = false;
  if (role != LineRole::continuation && !continues) {
    // The quick reading leaves the gap between a last `:` and the comment to the tokens.
    const bool colon_before_comment = comment < text.size() && code_end > 0 && text[code_end - 1] == ':' &&
                                      !(comment == code_end + 1 && text[code_end] == ' ');
    if (!joins_next && !colon_before_comment) {
      // The quick reading passes lines of plain words at once too.
      if (quick_) {
        GapEdits edits;
        if (spacing_is_settled({text.data(), code_end}, numbered_, edits)) return;
        if (edits.complete) {
          apply_edits(out, at, edits);
          return;
        }
      }
    } else {
      plain_passes = true;
    }
  }
  respace_by_tokens(out, at, comment, continues, code_end, plain_passes);
}

}  // namespace quillmar
