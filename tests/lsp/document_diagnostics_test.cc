// The diagnostics kept up to date through changes are those of the whole
// changed text laid out anew, whatever the change does to the blocks.

#include "lsp/document_diagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "modern/modern_layout.h"

namespace quillmar::lsp {
namespace {

// Several of the states kept: a few hundred kilobytes of procedures with
// faults, continued statements and regions left alone, around main-module
// code whose blocks run over many of the states kept: a WHILE left open and,
// inside it, a long DO loop.
std::string program() {
  std::string text;
  const auto procedures = [&](int first, int count) {
    for (int i = first; i < first + count; ++i) {
      text += "SUB s" + std::to_string(i) + "\n";
      text +=
          "  FOR i = 1 TO 10\n    IF i > 5 THEN\n      PRINT \"value \"; i; _\n        \"more\"\n    END IF\n  NEXT\n";
      if (i % 97 == 0) text += "  NEXT\n";
      if (i % 211 == 0) text += "' quillmar: off\nDO\n' quillmar: on\n";
      text += "END SUB\n\n";
    }
  };
  procedures(0, 500);
  text += "WHILE open\nDO\n";
  for (int i = 0; i < 3000; ++i) {
    text += "  IF a" + std::to_string(i) + " THEN\n    b = 1\n  END IF\n";
    if (i % 500 == 0) text += "  ELSE\n";
  }
  text += "LOOP\n";
  procedures(500, 500);
  return text;
}

std::vector<Diagnostic> laid_out_anew(std::string_view text) {
  std::vector<Diagnostic> found;
  lay_out_modern(text, ModernOptions{}, &found);
  std::sort(found.begin(), found.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return std::tie(a.line, a.first_column, a.last_column, a.message) <
           std::tie(b.line, b.first_column, b.last_column, b.message);
  });
  return found;
}

void expect_same(const std::vector<Diagnostic>& got, const std::vector<Diagnostic>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].line, expected[i].line) << i;
    EXPECT_EQ(got[i].first_column, expected[i].first_column) << i;
    EXPECT_EQ(got[i].last_column, expected[i].last_column) << i;
    EXPECT_EQ(got[i].message, expected[i].message) << i;
  }
}

// Replaces the first `what` at or after `from` (the text's end when empty).
struct Edit {
  const char* name;
  std::size_t from;
  std::string what;
  std::string with;
};

void apply(std::string& text, const Edit& edit, DocumentDiagnostics& diagnostics) {
  std::size_t at = edit.what.empty() ? std::min(edit.from, text.size()) : text.find(edit.what, edit.from);
  ASSERT_NE(at, std::string::npos) << edit.name;
  text.replace(at, edit.what.size(), edit.with);
  diagnostics.changed(at, at + edit.what.size(), at + edit.with.size());
}

TEST(DocumentDiagnostics, ChangesGiveTheDiagnosticsOfTheWholeText) {
  const std::string base = program();
  const std::size_t middle = base.size() / 2;
  const std::size_t loop = base.find("WHILE open");
  const std::size_t end = base.size();
  const Edit edits[] = {
      {"a block opened on the first line", 0, "", "DO\n"},
      {"the first line's keyword changed", 0, "SUB s0", "FUNCTION s0"},
      {"a block closed at the end", end, "", "LOOP\n"},
      {"a block opened at the end", end, "", "DO\n"},
      {"the last line without its line end", end - 1, "\n", ""},
      {"a closer removed in the middle", middle, "END IF\n", ""},
      {"a closer added in the middle", middle, "", "END IF\n"},
      {"one character typed in a line", middle, "value", "valuex"},
      {"a line inside the block left open", loop, "b = 1", "WEND\nb = 1"},
      {"the block left open closed", loop, "LOOP\n", "LOOP\nWEND\n"},
      {"the opener of the block left open removed", loop, "WHILE open\n", ""},
      {"the long loop's opener removed", loop, "DO\n", ""},
      {"the long loop's opener changed", loop, "DO\n", "DO WHILE x\n"},
      {"a block opened inside the long loop", loop + 20000, "", "SELECT CASE x\n"},
      {"a block closed inside the long loop", loop + 20000, "END IF\n", "END IF\nEND IF\n"},
      {"a line edited inside the long loop", loop + 30000, "b = 1", "b = 2"},
      {"a continued statement cut", middle, "i; _\n", "i;\n"},
      {"a region left alone opened", middle, "  NEXT\n", "  NEXT\n' quillmar: off\n"},
      {"lines pasted", middle, "", "IF a THEN\nFOR j = 1 TO 2\nELSE\n"},
      {"many lines removed", middle, base.substr(middle, 40000), ""},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    std::string text = base;
    DocumentDiagnostics diagnostics;
    diagnostics.diagnostics(text);
    apply(text, edit, diagnostics);
    expect_same(diagnostics.diagnostics(text), laid_out_anew(text));
  }
}

// Changes one after another, some laid out between them and some not, on the
// same document: what is kept after one update serves the next.
TEST(DocumentDiagnostics, ChangesInARowKeepTheirStatesRight) {
  std::string text = program();
  DocumentDiagnostics diagnostics;
  diagnostics.diagnostics(text);
  const std::size_t quarter = text.size() / 4;
  const std::size_t loop = text.find("WHILE open");
  const Edit edits[] = {
      {"the long loop's opener removed", loop, "DO\n", ""},
      {"a block opened inside the long loop", loop + 20000, "", "SELECT CASE x\n"},
      {"the long loop's opener put back", loop, "", "DO\n"},
      {"a closer added", quarter, "", "END IF\n"},
      {"above it, lines removed", quarter / 2, "  NEXT\n", ""},
      {"below it, a block opened", 3 * quarter, "", "SELECT CASE x\n"},
      {"the first line", 0, "SUB", "sub"},
      {"then the block closed", 3 * quarter, "", "END SELECT\n"},
      {"a keystroke at the end", text.size(), "", "N"},
  };
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    SCOPED_TRACE(edits[i].name);
    apply(text, edits[i], diagnostics);
    // Every other change waits for the next, as a burst of them does.
    if (i % 2 == 1) expect_same(diagnostics.diagnostics(text), laid_out_anew(text));
  }
  expect_same(diagnostics.diagnostics(text), laid_out_anew(text));
}

}  // namespace
}  // namespace quillmar::lsp
