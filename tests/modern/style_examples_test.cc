// The before and after examples of docs/modern-style.md, read from the page
// itself, so that the page and the layout cannot drift apart.
//
// An example is a fenced block whose first line starts with "before"; each
// word of that line (before, after, ...) starts a column, and an after
// column's heading may name one setting (`after, keywords = upper`) or a
// sign that stands for a blank (`after (a · is a blank)`). In the cells:
// `(N empty lines)` is N empty lines; a note in parentheses after the text
// is either `(as it was)` (the line comes out as it went in) or a structure
// diagnostic that the layout must report (`(2: IF without END IF)`).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "modern/modern_layout.h"

namespace quillmar {
namespace {

const std::string style_page = std::string(QUILLMAR_SOURCE_DIR) + "/docs/modern-style.md";
const std::string blank_sign = "\xc2\xb7";  // ·
constexpr char blank_mark = '\x01';         // the blank sign while columns are cut, one byte wide

struct AfterColumn {
  std::size_t begin;
  std::string heading;
  ModernOptions options;
};

struct Example {
  int line;  // of the page, where the block starts
  std::string heading;
  std::string before;
  std::vector<std::string> afters;  // one for each after column
  std::vector<AfterColumn> columns;
  std::vector<std::string> diagnostics;  // "2: IF without END IF"
};

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string trim_end(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string cell(const std::string& row, std::size_t begin, std::size_t end) {
  if (begin >= row.size()) return "";
  return trim_end(row.substr(begin, end - begin));
}

// `(N empty lines)` alone in a cell.
std::optional<int> empty_lines_note(const std::string& text) {
  const std::string tail = " empty lines)";
  if (text.size() < tail.size() + 2 || text.front() != '(' ||
      text.compare(text.size() - tail.size(), tail.size(), tail) != 0) {
    return std::nullopt;
  }
  return std::stoi(text.substr(1));
}

// Splits `text   (note)` into the text and the note.
std::string take_note(std::string& text) {
  if (text.empty() || text.back() != ')') return "";
  const std::size_t open = text.rfind("  (");
  if (open == std::string::npos) return "";
  std::string note = text.substr(open + 3, text.size() - open - 4);
  text = trim_end(text.substr(0, open));
  return note;
}

ModernOptions options_of(const std::string& heading) {
  ModernOptions options;
  const std::size_t comma = heading.find(", ");
  if (comma == std::string::npos) return options;
  const std::string setting = heading.substr(comma + 2);
  if (setting == "keywords = upper") {
    options.keywords = KeywordCase::upper;
  } else if (setting == "indent_case = false") {
    options.indent_case = false;
  } else if (setting == "spacing = normal") {
    options.spacing = Spacing::normal;
  } else if (setting == "indent_sub = false") {
    options.indent_sub = false;
  } else if (setting == "continuation = align") {
    options.continuation = Continuation::align;
  } else {
    ADD_FAILURE() << "a setting the examples test does not know: " << setting;
  }
  return options;
}

void add_line(std::string& text, const std::string& line) { text += line + "\n"; }

Example read_example(int line, const std::vector<std::string>& rows) {
  Example example{line, rows.front(), "", {}, {}, {}};
  const std::string& heading = rows.front();
  // Each column starts at a heading word: before, after, after, ...
  for (std::size_t at = heading.find("after"); at != std::string::npos; at = heading.find("after", at + 1)) {
    example.columns.push_back({at, "", {}});
  }
  for (std::size_t c = 0; c < example.columns.size(); ++c) {
    const std::size_t end = c + 1 < example.columns.size() ? example.columns[c + 1].begin : std::string::npos;
    example.columns[c].heading =
        replace_all(cell(heading, example.columns[c].begin, end), std::string(1, blank_mark), blank_sign);
    example.columns[c].options = options_of(example.columns[c].heading);
  }
  example.afters.resize(example.columns.size());
  std::vector<std::vector<std::string>> after_cells(example.columns.size());
  const std::size_t before_end = example.columns.empty() ? std::string::npos : example.columns.front().begin;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    std::string before = cell(row, 0, before_end);
    if (const std::optional<int> empty = empty_lines_note(before)) {
      for (int n = 0; n < *empty; ++n) add_line(example.before, "");
    } else {
      add_line(example.before, replace_all(before, std::string(1, blank_mark), " "));
    }
    for (std::size_t c = 0; c < example.columns.size(); ++c) {
      const std::size_t end = c + 1 < example.columns.size() ? example.columns[c + 1].begin : std::string::npos;
      std::string after = cell(row, example.columns[c].begin, end);
      const std::string note = take_note(after);
      if (note == "as it was") {
        after = before;
      } else if (!note.empty()) {
        example.diagnostics.push_back(note);
      }
      after_cells[c].push_back(replace_all(after, std::string(1, blank_mark), " "));
    }
  }
  // An after column ends at its last line with text: the layout drops the
  // empty lines at the end of a file.
  for (std::size_t c = 0; c < example.columns.size(); ++c) {
    std::vector<std::string>& cells = after_cells[c];
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    for (const std::string& text : cells) add_line(example.afters[c], text);
  }
  return example;
}

std::vector<Example> read_examples(std::size_t& blocks_with_before) {
  std::ifstream in(style_page);
  std::vector<Example> examples;
  std::string line;
  int number = 0;
  bool in_block = false;
  int block_start = 0;
  std::vector<std::string> rows;
  blocks_with_before = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("```", 0) == 0) {
      if (in_block && !rows.empty() && rows.front().rfind("before", 0) == 0) {
        ++blocks_with_before;
        examples.push_back(read_example(block_start, rows));
      }
      in_block = !in_block;
      block_start = number;
      rows.clear();
      continue;
    }
    if (in_block) rows.push_back(replace_all(line, blank_sign, std::string(1, blank_mark)));
  }
  return examples;
}

TEST(ModernStyleExamples, TheLayoutGivesEveryAfterFromItsBefore) {
  std::size_t blocks_with_before = 0;
  const std::vector<Example> examples = read_examples(blocks_with_before);
  ASSERT_FALSE(examples.empty()) << "no examples read from " << style_page;
  EXPECT_EQ(examples.size(), blocks_with_before);
  for (const Example& example : examples) {
    ASSERT_FALSE(example.columns.empty()) << style_page << ":" << example.line << ": no after column";
    for (std::size_t c = 0; c < example.columns.size(); ++c) {
      std::vector<Diagnostic> found;
      const std::string laid_out = lay_out_modern(example.before, example.columns[c].options, &found);
      EXPECT_EQ(laid_out, example.afters[c])
          << style_page << ":" << example.line << ", column \"" << example.columns[c].heading << "\"";
      std::vector<std::string> messages;
      for (const Diagnostic& diagnostic : found) {
        messages.push_back(std::to_string(diagnostic.line) + ": " + diagnostic.message);
      }
      EXPECT_EQ(messages, example.diagnostics) << style_page << ":" << example.line;
    }
  }
}

}  // namespace
}  // namespace quillmar
