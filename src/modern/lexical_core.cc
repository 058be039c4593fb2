/*
 * Compares a comment's whole remaining text with a marker, ignoring letter case.
 */
#include "modern/lexical_core.h"

namespace quillmar {

bool comment_reads(std::string_view text, const PhysicalLine& line, std::string_view marker) {
  // Callers check has_comment() first: without a comment, comment_begin is content_end, possibly
  // past the text.
  std::size_t begin = line.comment_begin + (text[line.comment_begin] == '\'' ? 1 : 3);
  while (begin < line.content_end && is_blank(text[begin])) ++begin;
  return same_word({text.data() + begin, line.content_end - begin}, marker);
}

}  // namespace quillmar
