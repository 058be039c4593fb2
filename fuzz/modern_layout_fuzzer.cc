// The modern layout over random BASIC-like text: laying out its own output
// changes nothing, the output differs from the input only in layout, and
// feeding the input in pieces gives the same output and diagnostics as
// feeding it whole, the diagnostics in line order, also with the lines of
// each piece read ahead.
//
// With spacing = normal the output differs from the input's layout with
// spacing kept only in the blanks and tabs outside strings and comments, and
// every word of the input stays one word; and each line of the input, as
// the first line of a statement, is spaced alike with the quick reading of
// settled lines and token by token.
//
// Input: byte 0 chooses the options, byte 1 the size of the pieces (its low
// six bits) and the spacing (its high bit); every
// later byte from 0xe0 up stands for a block keyword or separator, so that
// blocks, strings, comments and continuations come up often. The other bytes
// are the text as they are.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layout/held_output.h"
#include "modern/line_readings.h"
#include "modern/modern_layout.h"
#include "modern/normal_form.h"
#include "modern/output_bytes.h"
#include "modern/spacing.h"

namespace {

// clang-format off
constexpr std::string_view words[32] = {
    "IF a THEN\n", "ELSE\n",   "ELSEIF b THEN\n", "END IF\n",       "FOR i = 1 TO 2", "NEXT",    "NEXT i, j",
    "DO",          "LOOP",     "WHILE x",         "WEND",           "SELECT CASE k",  "CASE 1",  "END SELECT",
    "SUB s",       "END SUB",  "FUNCTION f",      "END FUNCTION",   "TYPE t",         "END TYPE", ": ",
    " _\n",        "\"",       "' ",              "REM ",           "$IF A THEN",     "$END IF", "#ifdef B",
    "#endif",      "10 ",      "lbl: ",           "' quillmar: off",
};
// clang-format on

class Collect : public quillmar::TextSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

class CollectDiagnostics : public quillmar::DiagnosticSink {
 public:
  void report(const quillmar::Diagnostic& diagnostic) override { found.push_back(diagnostic); }
  std::vector<quillmar::Diagnostic> found;
};

bool same(const quillmar::Diagnostic& a, const quillmar::Diagnostic& b) {
  return a.line == b.line && a.first_column == b.first_column && a.last_column == b.last_column &&
         a.message == b.message;
}

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "modern_layout_fuzzer: %s\n", what);
  std::abort();
}

std::string respaced(std::string_view line, bool quick, quillmar::StatementSpacing::LineRole role) {
  quillmar::OutputBytes out(line.size() + 16);
  out.append(line.data(), line.size());
  quillmar::StatementSpacing spacing(quick);
  spacing.respace(out, 0, line.size(), false, role);
  return std::string(out.view());
}

// Each line without its leading blanks, as a statement's first line, with a
// line number before it or not.
void check_quick_reading(std::string_view text) {
  using Role = quillmar::StatementSpacing::LineRole;
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) end = text.size();
    const std::size_t start = text.find_first_not_of(" \t", begin);
    if (start < end) {
      const std::string_view line = text.substr(start, end - start);
      for (Role role : {Role::first, Role::first_numbered}) {
        if (respaced(line, true, role) != respaced(line, false, role)) {
          fault("the quick reading of a settled line and the tokens disagree");
        }
      }
    }
    begin = end + 1;
  }
}

// The output of a layout fed by hand: the steps of blocks left open come
// off in a step after the layout.
std::string without_left_open(const std::string& text, const quillmar::ModernLayout& layout,
                              const quillmar::ModernOptions& options) {
  if (layout.left_open().empty()) return text;
  quillmar::StringSink rewritten;
  quillmar::rewrite_left_open(text, layout.left_open(), options, rewritten);
  return std::move(rewritten.text);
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
  options.spacing = (data[1] & 0x80) != 0 ? quillmar::Spacing::normal : quillmar::Spacing::keep;
  options.indent_sub = (data[1] & 0x40) == 0;

  std::vector<quillmar::Diagnostic> whole_found;
  const std::string once = quillmar::lay_out_modern(text, options, &whole_found);
  if (quillmar::lay_out_modern(once, options) != once) fault("a second layout changes the output");
  const bool recased = options.keywords != quillmar::KeywordCase::keep;
  if (options.spacing == quillmar::Spacing::keep) {
    if (quillmar::normal_form(once, recased) != quillmar::normal_form(text, recased)) {
      fault("the output differs from the input in more than layout");
    }
  } else {
    quillmar::ModernOptions kept = options;
    kept.spacing = quillmar::Spacing::keep;
    if (quillmar::code_without_blanks(once) != quillmar::code_without_blanks(quillmar::lay_out_modern(text, kept))) {
      fault("spacing changes more than blanks");
    }
    if (quillmar::words_of(once, recased) != quillmar::words_of(text, recased)) fault("spacing joins or splits a word");
    check_quick_reading(text);
    check_quick_reading(once);
  }
  Collect pieces;
  CollectDiagnostics diagnostics;
  quillmar::ModernLayout layout(options, pieces, &diagnostics);
  for (std::size_t at = 0; at < text.size(); at += piece) layout.feed(std::string_view(text).substr(at, piece));
  layout.finish();
  if (without_left_open(pieces.text, layout, options) != once) fault("pieces give other output than the whole");
  // The output held between the points that settle it, passed on in
  // stretches (through the spool when it outgrows a small buffer), gives the
  // same bytes.
  Collect held_pieces;
  {
    quillmar::HeldOutput held(options, held_pieces, piece % 2 == 0 ? 64 : quillmar::HeldOutput::default_limit);
    quillmar::ModernLayout held_layout(options, held, nullptr);
    for (std::size_t at = 0; at < text.size(); at += piece) {
      held_layout.feed(std::string_view(text).substr(at, piece));
      held.pass_on(held_layout);
    }
    held_layout.finish();
    held.pass_on(held_layout);
  }
  if (held_pieces.text != once) fault("the output held in stretches differs from the whole");
  // Fed in the same pieces, each with its lines read ahead in three parts
  // as the threads of a large input read them, the layout gives the same.
  Collect read_pieces;
  {
    quillmar::ModernLayout read_layout(options, read_pieces, nullptr);
    std::vector<quillmar::LineReadingPart> parts(3);
    for (std::size_t at = 0; at < text.size(); at += piece) {
      const std::string_view block = std::string_view(text).substr(at, piece);
      for (std::size_t k = 0; k < parts.size(); ++k) {
        quillmar::read_lines_of_part(block, block.size() * k / parts.size(), block.size() * (k + 1) / parts.size(),
                                     options, parts[k]);
      }
      quillmar::LineReadings readings(block, parts);
      read_layout.feed(block, readings);
    }
    read_layout.finish();
    if (without_left_open(read_pieces.text, read_layout, options) != once) {
      fault("lines read ahead give other output than the whole");
    }
  }
  const std::vector<quillmar::Diagnostic>& found = diagnostics.found;
  if (found.size() != whole_found.size()) fault("pieces give other diagnostics than the whole");
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (!same(found[i], whole_found[i])) fault("pieces give other diagnostics than the whole");
    // Past the number that may wait, the earliest go on out of order.
    if (i > 0 && found[i].line < found[i - 1].line && found.size() <= quillmar::OrderedDiagnostics::held_limit) {
      fault("diagnostics out of line order");
    }
  }
  return 0;
}
