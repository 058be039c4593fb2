#include "transform/raise_initials.h"

#include <array>

#include "transform/quote_spans.h"

namespace quillmar {

namespace {

// The characters after which a word is taken to begin. The tab, the
// apostrophe, "=", ":", ";", ")" and "]" are deliberately not among them.
constexpr std::array<bool, 256> make_delimiters() {
  std::array<bool, 256> table{};
  for (char c : {' ', '(', '[', ',', '*', '+', '-', '/', '^', '_', '.'}) {
    table[static_cast<unsigned char>(c)] = true;
  }
  return table;
}

constexpr std::array<bool, 256> initial_delimiters = make_delimiters();

}  // namespace

void raise_initials(Text& line, int capitalise_initials) {
  if (capitalise_initials != 1) return;
  const char* const line_start = line.data();
  for_each_unquoted_span(line, [line_start](char* first, char* last) {
    // A span after a closing quote follows the quote, which is no delimiter.
    bool word_starts = first == line_start;
    for (; first != last; ++first) {
      if (word_starts) *first = upper_char(*first);
      word_starts = initial_delimiters[static_cast<unsigned char>(*first)];
    }
  });
}

}  // namespace quillmar
