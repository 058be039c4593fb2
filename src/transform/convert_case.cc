/*
 * Changes the letter case of a line in place, outside its quoted spans.
 */
#include "transform/convert_case.h"

#include "transform/letter_case.h"
#include "transform/quote_spans.h"

namespace quillmar {

void convert_code_case(LineBuffer& line, int code_case) {
  // Any code_case but 1 or 2 leaves the line untouched.
  if (code_case == 1) {
    for_each_unquoted_span(line, [](char* first, char* last) { upper_run(first, last); });
  } else if (code_case == 2) {
    for_each_unquoted_span(line, [](char* first, char* last) { lower_run(first, last); });
  }
}

}  // namespace quillmar
