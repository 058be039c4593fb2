// The line steps over arbitrary lines, with every set of options and any
// starting block state, chained the way the main loop chains them.
//
// Input: 14 header bytes, then the lines, each ended by byte 26 (a byte that
// no line read from a file can hold).
//   0-3    code_case (mod 3), capitalise_initials, number_lines (odd: on),
//          comment_action (mod 4)
//   4-9    indent, else_column, case_column: 16-bit little endian, each kept
//          at or above the lowest value the block state can reach
//   10-13  line_count before the first line, 31 bits little endian
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "classic/convert_case.h"
#include "classic/indent_line.h"
#include "classic/number_line.h"
#include "classic/options.h"
#include "classic/prepare_line.h"
#include "classic/raise_initials.h"
#include "failure/failure.h"
#include "text/decimal_count.h"
#include "text/line_buffer.h"
#include "text/text.h"
#include "text/text_sink.h"

namespace {

using quillmar::Text;
using quillmar::text_limit;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "line_steps_fuzzer: %s\n", what);
  std::abort();
}

void require(bool holds, const char* what) {
  if (!holds) fault(what);
}

class Header {
 public:
  Header(const std::uint8_t* data, std::size_t size) : data_(data), size_(std::min<std::size_t>(size, 14)) {}
  std::uint8_t byte(std::size_t at) const { return at < size_ ? data_[at] : 0; }
  long signed16(std::size_t at) const {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(at) | (byte(at + 1) << 8)));
  }
  // One of `count` values of an option.
  unsigned option(std::size_t at, unsigned count) const { return byte(at) % count; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// Records each line's text as it is handed over, besides the bytes a file
// would get; the line end must follow each text as a write of its own.
class RecordingSink : public quillmar::StringSink {
 public:
  void write(std::string_view bytes) override {
    if (at_line_end_) {
      require(bytes == "\r\n", "a line's text is not followed by its line end alone");
    } else {
      texts.emplace_back(bytes);
    }
    at_line_end_ = !at_line_end_;
    StringSink::write(bytes);
  }
  std::vector<std::string> texts;

 private:
  bool at_line_end_ = false;
};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

bool starts_upper(std::string_view line, std::string_view keyword) {
  return line.size() >= keyword.size() && same_ignoring_case(line.substr(0, keyword.size()), keyword);
}

// Which bytes stand between double quotes (the quotes themselves included):
// every quote flips the state, and a string left open runs to the line's end.
std::vector<char> quoted_bytes(std::string_view line) {
  std::vector<char> quoted(line.size());
  bool inside = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      inside = !inside;
      quoted[i] = true;
    } else {
      quoted[i] = inside;
    }
  }
  return quoted;
}

// Case conversion and raised initials by their rules, position by position.
Text cased_by_rule(std::string_view line, quillmar::CodeCase code_case) {
  Text out(line);
  if (code_case == quillmar::CodeCase::unchanged) return out;
  const std::vector<char> quoted = quoted_bytes(line);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!quoted[i]) out[i] = code_case == quillmar::CodeCase::upper ? upper(out[i]) : lower(out[i]);
  }
  return out;
}

Text raised_by_rule(std::string_view line, bool capitalise_initials) {
  Text out(line);
  if (!capitalise_initials) return out;
  const std::vector<char> quoted = quoted_bytes(line);
  constexpr std::string_view delimiters(" ([,*+-/^_.");
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (quoted[i]) continue;
    if (i == 0 || delimiters.find(line[i - 1]) != std::string_view::npos) out[i] = upper(out[i]);
  }
  return out;
}

// A case step keeps the length and every byte between quotes, and changes
// nothing but the case of letters.
void check_case_step(std::string_view before, std::string_view after, std::string_view by_rule) {
  require(after.size() == before.size(), "a case step changed the line's length");
  const std::vector<char> quoted = quoted_bytes(before);
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (quoted[i]) require(after[i] == before[i], "a case step changed text between double quotes");
    require(upper(after[i]) == upper(before[i]), "a case step changed more than a letter's case");
  }
  require(after == by_rule, "a case step differs from its rule");
}

std::size_t count_of(std::string_view text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

Text number_prefix_by_rule(long line_count) {
  const std::string digits = " " + std::to_string(line_count);
  return "[" + digits + "]" + std::string(5 - std::min<std::size_t>(digits.size(), 4), ' ');
}

void check_state(const quillmar::BlockState& state) {
  require(state.indent >= -4, "indent below -4");
  require(state.else_column >= -5, "else_column below -5");
  require(state.case_column >= -3, "case_column below -3");
}

struct Chain {
  quillmar::Options options;
  quillmar::BlockState state;
  quillmar::DecimalCount line_count;
  RecordingSink sink;
  quillmar::LineBuffer current_line;  // kept between lines, as the main loop keeps it

  // One line read from the file, through the steps as the main loop runs them.
  void take(const Text& read) {
    if (read.empty()) return;
    line_count.count_up();
    require(line_count.number_text() == " " + std::to_string(line_count.value()),
            "the count's text differs from its value");
    quillmar::LineBuffer& line = current_line;
    line = read;
    const quillmar::LineOutcome outcome = quillmar::prepare_line(line, options.comment_action);

    // Preparation strips the leading blanks and tabs (a double quote there
    // opens a string and stays), and may cut or re-case the rest; it never
    // adds anything.
    const std::size_t strip = std::min(read.find_first_not_of(" \t"), read.size());
    const std::string_view stripped = std::string_view(read).substr(strip);
    require(line.size() <= stripped.size(), "preparation made the line longer");
    require(same_ignoring_case(line, stripped.substr(0, line.size())), "preparation changed more than case");
    const std::size_t texts_before = sink.texts.size();
    if (outcome == quillmar::LineOutcome::dropped) {
      require(options.comment_action == quillmar::CommentAction::remove, "a line was dropped without comment removal");
      return;
    }

    // Indentation puts blanks in front, or nothing when the prefix cannot be
    // built (code 15); the line then goes on at case conversion.
    const Text prepared(line.view());
    bool prefixed = true;
    try {
      if (outcome == quillmar::LineOutcome::comment_line) {
        quillmar::indent_plain(line, state);
      } else {
        quillmar::indent_line(line, state, sink, "\r\n");
      }
    } catch (const quillmar::Failure& failure) {
      require(failure.code() == quillmar::FailureCode::text_too_long, "indentation failed, not with code 15");
      prefixed = false;
    }
    check_state(state);
    require(line.size() <= text_limit, "indented line past the text limit");
    require(line.size() >= prepared.size() && line.view().substr(line.size() - prepared.size()) == prepared,
            "indentation changed the line itself");
    const std::size_t width = line.size() - prepared.size();
    require(line.view().find_first_not_of(' ') >= width, "the indentation prefix holds more than blanks");
    if (!prefixed) require(width == 0, "a failed indentation left a prefix");

    const bool unit_line =
        outcome == quillmar::LineOutcome::code_line &&
        (starts_upper(prepared, "SUB") || starts_upper(prepared, "FUNCTION") || starts_upper(prepared, "DEF FN"));
    const std::size_t separators = sink.texts.size() - texts_before;
    require(separators == (unit_line && prefixed ? 1u : 0u), "separator line missing or out of place");
    if (separators == 1) require(sink.texts.back() == " ", "separator line is not a single blank");

    const Text indented(line.view());
    quillmar::convert_code_case(line, options.code_case);
    check_case_step(indented, line, cased_by_rule(indented, options.code_case));
    const Text cased(line.view());
    quillmar::raise_initials(line, options.capitalise_initials);
    check_case_step(cased, line, raised_by_rule(cased, options.capitalise_initials));
    const Text raised(line.view());

    quillmar::number_and_write_line(line, options.number_lines, line_count.number_text(), sink, "\r\n");
    require(sink.texts.size() == texts_before + separators + 1, "not exactly one line written");
    const std::string& written = sink.texts.back();
    Text expected = raised;
    if (options.number_lines && !raised.empty()) {
      const Text prefix = number_prefix_by_rule(line_count.value());
      if (prefix.size() + raised.size() <= text_limit) expected = prefix + raised;
    }
    require(written == expected, "written line differs from number prefix and line");
    require(written.size() <= text_limit, "written line past the text limit");
    // No step makes a line end of its own: a line read without CR or LF
    // is written as exactly one line.
    require(count_of(written, '\r') <= count_of(read, '\r') && count_of(written, '\n') <= count_of(read, '\n'),
            "a step added a line end byte");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Header header(data, size);
  Chain chain;
  chain.options.code_case = static_cast<quillmar::CodeCase>(header.option(0, 3));
  chain.options.capitalise_initials = header.option(1, 2) == 1;
  chain.options.number_lines = header.option(2, 2) == 1;
  chain.options.comment_action = static_cast<quillmar::CommentAction>(header.option(3, 4));
  chain.state.indent = std::max(header.signed16(4), -4L);
  chain.state.else_column = std::max(header.signed16(6), -5L);
  chain.state.case_column = std::max(header.signed16(8), -3L);
  chain.line_count.set(static_cast<long>(
      (header.byte(10) | header.byte(11) << 8 | header.byte(12) << 16 | (header.byte(13) & 0x7f) << 24)));

  std::string_view rest;
  if (size > 14) rest = std::string_view(reinterpret_cast<const char*>(data) + 14, size - 14);
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\x1a'), rest.size());
    // A reader hands longer lines over in pieces of the limit.
    for (std::size_t at = 0; at < end; at += text_limit) {
      chain.take(Text(rest.substr(at, std::min(text_limit, end - at))));
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }

  // The file gets each text followed by exactly one CR LF, nothing between.
  std::string file;
  for (const std::string& text : chain.sink.texts) file += text + "\r\n";
  require(file == chain.sink.text, "written bytes are not the lines each with one CR LF");
  return 0;
}
