#pragma once

// Most lines of a program need no new blanks: they are spaced as
// spacing = normal wants already, or only by rules that keep what stands.
// Reading such a line token by token, settling each gap and finding nothing
// to do costs more than the rest of the layout, so a quicker reading comes
// first: one pass over the line that keeps only its last two tokens and
// stops at the first gap it cannot vouch for. Before it a first look, which
// keeps only what the piece before each gap was, answers for most lines.
// Only the lines they leave open are read by StatementSpacing (spacing.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillmar {

// Whether `code` is spaced as StatementSpacing would space it, so that the
// line can be left as the layout wrote it. `code` is the code of a physical
// line that starts a statement and joins no next line: from the statement's
// first byte to the last byte before its comment and the blanks before that.
// `numbered`: the line has a line number, after which code without blanks is
// left as it stands. False says only that neither reading vouches for it.
bool spacing_is_settled(std::string_view code, bool numbered);

// The gaps of a line that the first look found changing, where it judged
// every gap of the line: the line spaced as StatementSpacing spaces it is
// the line with these edits, in the order of the line.
struct GapEdits {
  static constexpr std::size_t capacity = 32;
  // Set when the edits are the whole of what the tokens change.
  bool complete = false;
  bool as_tokens = true;  // the first look's own: the tokens read the line as it did
  std::uint32_t count = 0;
  // Offset << 1 | 1: a blank put before the byte at the offset; offset << 1:
  // the blank at the offset taken out.
  std::uint32_t at[capacity];
};

// As above; where it answers false, `edits.complete` says that `edits`
// respace the line.
bool spacing_is_settled(std::string_view code, bool numbered, GapEdits& edits);

// The first look that spacing_is_settled takes at `code`, before its quick
// reading: it builds no tokens and keeps only what the piece before each
// gap was, so it answers for the common spaced shapes only.
enum class FirstLook : std::uint8_t {
  settled,  // spaced as StatementSpacing would space it
  changes,  // a gap that StatementSpacing changes, as far as the gaps go
  unsure,   // for the quick reading
};
FirstLook first_look(std::string_view code);
// The same, with the edits of a line it finds changing.
FirstLook first_look(std::string_view code, GapEdits& edits);

}  // namespace quillmar
