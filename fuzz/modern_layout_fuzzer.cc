// The modern layout over random BASIC-like text: laying out its own output
// changes nothing, the output differs from the input only in layout, and
// feeding the input in pieces gives the same output as feeding it whole.
//
// Input: byte 0 chooses the options, byte 1 the size of the pieces; every
// later byte from 0xe0 up stands for a block keyword or separator, so that
// blocks, strings, comments and continuations come up often. The other bytes
// are the text as they are.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "modern/modern_layout.h"
#include "modern/normal_form.h"

namespace {

constexpr std::string_view words[32] = {
    "IF a THEN\n", "ELSE\n",   "ELSEIF b THEN\n", "END IF\n",       "FOR i = 1 TO 2", "NEXT",    "NEXT i, j",
    "DO",          "LOOP",     "WHILE x",         "WEND",           "SELECT CASE k",  "CASE 1",  "END SELECT",
    "SUB s",       "END SUB",  "FUNCTION f",      "END FUNCTION",   "TYPE t",         "END TYPE", ": ",
    " _\n",        "\"",       "' ",              "REM ",           "$IF A THEN",     "$END IF", "#ifdef B",
    "#endif",      "10 ",      "lbl: ",           "' quillmar: off",
};

class Collect : public quillmar::TextSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "modern_layout_fuzzer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t choice = data[0];
  const std::size_t piece = 1 + data[1] % 64;
  std::string text;
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] >= 0xe0) {
      text += words[data[i] - 0xe0];
    } else {
      text += static_cast<char>(data[i]);
    }
  }

  quillmar::ModernOptions options;
  options.indent_size = choice % 5;
  options.indent_with_tabs = (choice & 0x08) != 0;
  options.keywords = static_cast<quillmar::KeywordCase>((choice >> 4) % 4);
  options.indent_case = (choice & 0x40) == 0;
  options.blank_lines = (choice >> 6) % 3;
  options.line_ends = static_cast<quillmar::LineEnding>(choice % 3);
  options.keep_every_line = (choice & 0x04) != 0 && (choice & 0x02) != 0;

  const std::string once = quillmar::lay_out_modern(text, options);
  if (quillmar::lay_out_modern(once, options) != once) fault("a second layout changes the output");
  const bool recased = options.keywords != quillmar::KeywordCase::keep;
  if (quillmar::normal_form(once, recased) != quillmar::normal_form(text, recased)) {
    fault("the output differs from the input in more than layout");
  }
  Collect pieces;
  quillmar::ModernLayout layout(options, pieces, nullptr);
  for (std::size_t at = 0; at < text.size(); at += piece) layout.feed(std::string_view(text).substr(at, piece));
  layout.finish();
  if (pieces.text != once) fault("pieces give other output than the whole");
  return 0;
}
