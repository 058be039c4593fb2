// The streaming diff against the file it reads: every diff is applied by a
// strict applier (each hunk at the line its header names, its counts as
// written, context and removed lines as in the file) and must give the
// layout exactly; the small cases are held to their text as well.
#include "cli/diff_output.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file_handle.h"
#include "text/text_sink.h"

namespace quillmar {
namespace {

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, next - at));
    at = next;
  }
  return lines;
}

// "@@ -a,b +c,d @@": the count is 1 when it is left out.
void read_range(const std::string &text, long &start, long &count) {
  const std::size_t comma = text.find(',');
  start = std::stol(text.substr(0, comma));
  count = comma == std::string::npos ? 1 : std::stol(text.substr(comma + 1));
}

// Applies `diff` to `before` as patch would with no fuzz and no offset;
// a diff that does not fit fails the test.
std::string apply(const std::string &before, const std::string &diff, const std::string &name) {
  const std::vector<std::string> old_lines = lines_of(before);
  std::vector<std::string> diff_lines;
  for (std::string line : lines_of(diff)) {
    EXPECT_EQ(line.back(), '\n') << "every line of a diff ends";
    line.pop_back();
    diff_lines.push_back(line);
  }
  EXPECT_GE(diff_lines.size(), 3u);
  if (diff_lines.size() < 3) return {};
  EXPECT_EQ(diff_lines[0], "--- a/" + name);
  EXPECT_EQ(diff_lines[1], "+++ b/" + name);
  std::string after;
  std::size_t old_at = 0;  // lines of the file taken so far
  long new_count = 0;      // lines written so far
  for (std::size_t at = 2; at < diff_lines.size();) {
    const std::string &header = diff_lines[at++];
    EXPECT_EQ(header.rfind("@@ -", 0), 0u) << header;
    const std::size_t plus = header.find(" +");
    const std::size_t end = header.find(" @@", plus);
    EXPECT_EQ(end + 3, header.size()) << header;
    long a_start, a_count, b_start, b_count;
    read_range(header.substr(4, plus - 4), a_start, a_count);
    read_range(header.substr(plus + 2, end - plus - 2), b_start, b_count);
    const auto a_first = static_cast<std::size_t>(a_count == 0 ? a_start : a_start - 1);
    EXPECT_GE(a_first, old_at) << "hunks in order, apart: " << header;
    EXPECT_LE(a_first, old_lines.size()) << header;
    if (a_first < old_at || a_first > old_lines.size()) return {};
    for (; old_at < a_first; ++old_at, ++new_count) after += old_lines[old_at];
    EXPECT_EQ(new_count, b_count == 0 ? b_start : b_start - 1) << header;
    long a_seen = 0, b_seen = 0;
    while (at < diff_lines.size() && diff_lines[at].rfind("@@", 0) != 0) {
      const std::string &line = diff_lines[at++];
      EXPECT_FALSE(line.empty());
      if (line.empty()) return {};
      std::string text = line.substr(1) + "\n";
      if (at < diff_lines.size() && diff_lines[at] == "\\ No newline at end of file") {
        text.pop_back();
        ++at;
      }
      const char mark = line[0];
      EXPECT_TRUE(mark == ' ' || mark == '-' || mark == '+') << line;
      if (mark != '+') {
        EXPECT_LT(old_at, old_lines.size()) << header;
        if (old_at >= old_lines.size()) return {};
        EXPECT_EQ(old_lines[old_at], text) << header;
        ++old_at;
        ++a_seen;
      }
      if (mark != '-') {
        after += text;
        ++b_seen;
        ++new_count;
      }
    }
    EXPECT_EQ(a_seen, a_count) << header;
    EXPECT_EQ(b_seen, b_count) << header;
  }
  for (; old_at < old_lines.size(); ++old_at) after += old_lines[old_at];
  return after;
}

// The diff of `after`, given to the diff in pieces of `piece` bytes, against
// a file that holds `before`.
std::string diff_of(const std::string &before, const std::string &after, std::size_t piece, bool *differs = nullptr,
                    DiffColoring coloring = DiffColoring::plain) {
  FileDescriptor file(::memfd_create("before", MFD_CLOEXEC));
  EXPECT_TRUE(file.is_open());
  EXPECT_EQ(::write(file.get(), before.data(), before.size()), static_cast<ssize_t>(before.size()));
  // The layout's reader is at its own offset: the diff must not move it.
  EXPECT_EQ(::lseek(file.get(), 5, SEEK_SET), 5);
  StringSink printed;
  DiffOutput output(file.get(), diff_header("f.bas"), printed, coloring);
  for (std::size_t at = 0; at < after.size(); at += piece) output.write(std::string_view(after).substr(at, piece));
  const bool changed = output.finish();
  EXPECT_EQ(::lseek(file.get(), 0, SEEK_CUR), 5);
  if (differs != nullptr) *differs = changed;
  return printed.text;
}

std::string numbered(int first, int last, const std::string &indent = "") {
  std::string text;
  for (int i = first; i <= last; ++i) text += indent + "line " + std::to_string(i) + "\n";
  return text;
}

struct Case {
  const char *what;
  std::string before;
  std::string after;
  std::string diff;  // the hunks, exactly; empty when only applying is checked
};

TEST(DiffOutput, AppliedGivesTheLayoutAndSmallDiffsAreTheShortest) {
  const std::string long_line(700, 'x');
  const std::vector<Case> cases = {
      {"both empty", "", "", ""},
      {"an empty file filled", "", "a\nb\n", "@@ -0,0 +1,2 @@\n+a\n+b\n"},
      {"a file emptied", "a\nb\n", "", "@@ -1,2 +0,0 @@\n-a\n-b\n"},
      {"a last line end added", "a\nb", "a\nb\n", "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
      {"a last line end taken away", "a\nb\n", "a\nb", "@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n"},
      {"neither side ends its last line", "a\n  b", "a\nb",
       "@@ -1,2 +1,2 @@\n a\n-  b\n\\ No newline at end of file\n+b\n\\ No "
       "newline at end of file\n"},
      {"one line without an end", "x", "y",
       "@@ -1 +1 @@\n-x\n\\ No newline at end of file\n+y\n\\ No newline at "
       "end of file\n"},
      {"an addition at the start", numbered(1, 9), "new\n" + numbered(1, 9),
       "@@ -1,3 +1,4 @@\n+new\n line 1\n line 2\n line 3\n"},
      {"an addition at the end", numbered(1, 9), numbered(1, 9) + "new\n",
       "@@ -7,3 +7,4 @@\n line 7\n line 8\n line 9\n+new\n"},
      {"a removal in the middle", numbered(1, 9), numbered(1, 4) + numbered(6, 9),
       "@@ -2,7 +2,6 @@\n line 2\n line 3\n line 4\n-line 5\n line 6\n line "
       "7\n line 8\n"},
      {"changes far apart", numbered(1, 20),
       numbered(1, 1) + "  line 2\n" + numbered(3, 18) + "  line 19\n" + numbered(20, 20),
       "@@ -1,5 +1,5 @@\n line 1\n-line 2\n+  line 2\n line 3\n line 4\n line "
       "5\n"
       "@@ -16,5 +16,5 @@\n line 16\n line 17\n line 18\n-line 19\n+  line "
       "19\n line 20\n"},
      // Six lines between two changes: their contexts meet and the hunks join.
      {"changes six lines apart", numbered(1, 12),
       numbered(1, 2) + "  line 3\n" + numbered(4, 9) + "  line 10\n" + numbered(11, 12),
       "@@ -1,12 +1,12 @@\n line 1\n line 2\n-line 3\n+  line 3\n line 4\n "
       "line 5\n line 6\n line 7\n line 8\n line 9\n"
       "-line 10\n+  line 10\n line 11\n line 12\n"},
      {"changes seven lines apart", numbered(1, 13),
       numbered(1, 2) + "  line 3\n" + numbered(4, 10) + "  line 11\n" + numbered(12, 13),
       "@@ -1,6 +1,6 @@\n line 1\n line 2\n-line 3\n+  line 3\n line 4\n line "
       "5\n line 6\n"
       "@@ -8,6 +8,6 @@\n line 8\n line 9\n line 10\n-line 11\n+  line 11\n "
       "line 12\n line 13\n"},
      {"CR LF lines re-indented", "if a then\r\nb\r\nend if\r\n", "if a then\r\n    b\r\nend if\r\n",
       "@@ -1,3 +1,3 @@\n if a then\r\n-b\r\n+    b\r\n end if\r\n"},
      {"CR LF made LF", "a\r\nb\r\n", "a\nb\n", "@@ -1,2 +1,2 @@\n-a\r\n-b\r\n+a\n+b\n"},
      // Past the window on both sides and more than the memory a hunk is
      // held in: every line re-indented, and far more lines added than a
      // window holds.
      {"a change larger than the window", numbered(1, 3000, long_line),
       numbered(1, 1000, "  " + long_line) + numbered(5000, 7000) + numbered(1001, 3000, "  " + long_line), ""},
      {"many lines removed", "\n" + std::string(3000, '\n') + numbered(1, 50), "\n" + numbered(1, 50), ""},
      {"changes near and far in a long file",
       [] {
         std::string text;
         for (int i = 0; i < 20000; ++i)
           text += (i % 97 == 0 ? "\n" : "") + std::string(i % 7, ' ') + "line " + std::to_string(i % 500) + "\n";
         return text;
       }(),
       [] {
         std::string text;
         for (int i = 0; i < 20000; ++i)
           text += std::string(i % 11 == 0 ? 4 : i % 7, ' ') + "line " + std::to_string(i % 500) + "\n";
         return text;
       }(),
       ""},
  };
  for (const Case &c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{4093}, c.after.size() + 1}) {
      if (piece == 1 && c.after.size() > 100000) continue;
      bool differs = false;
      const std::string diff = diff_of(c.before, c.after, piece, &differs);
      const std::string shown = std::string(c.what) + ", pieces of " + std::to_string(piece);
      EXPECT_EQ(differs, c.before != c.after) << shown;
      if (c.before == c.after) {
        EXPECT_EQ(diff, "") << shown;
        continue;
      }
      EXPECT_EQ(apply(c.before, diff, "f.bas"), c.after) << shown;
      if (!c.diff.empty()) {
        EXPECT_EQ(diff, "--- a/f.bas\n+++ b/f.bas\n" + c.diff) << shown;
      }
    }
  }
}

// Each line coloured whole with its mark, the colour ended before the line
// end (also CR LF) and the no-newline marker left plain, as git writes them.
TEST(DiffOutput, ColoursAreGitsAndLeaveLineEndsOutside) {
  const std::string before = "keep 1\nold\r\nkeep 2\nlast";
  const std::string after = "keep 1\nnew\r\nkeep 2\nlast\n";
  const std::string colored = diff_of(before, after, 3, nullptr, DiffColoring::terminal);
  EXPECT_EQ(colored,
            "\x1b[1m--- a/f.bas\x1b[m\n\x1b[1m+++ b/f.bas\x1b[m\n"
            "\x1b[36m@@ -1,4 +1,4 @@\x1b[m\n"
            " keep 1\n"
            "\x1b[31m-old\x1b[m\r\n"
            "\x1b[32m+new\x1b[m\r\n"
            " keep 2\n"
            "\x1b[31m-last\x1b[m\n\\ No newline at end of file\n"
            "\x1b[32m+last\x1b[m\n");
  std::string stripped = colored;
  for (const char *code : {"\x1b[1m", "\x1b[36m", "\x1b[31m", "\x1b[32m", "\x1b[m"}) {
    for (std::size_t at; (at = stripped.find(code)) != std::string::npos;) stripped.erase(at, std::strlen(code));
  }
  EXPECT_EQ(stripped, diff_of(before, after, 3)) << "the colours are all that differs";
}

TEST(DiffOutput, HeadersQuoteNamesAsGitDoes) {
  EXPECT_EQ(diff_header("src/game.bas"), "--- a/src/game.bas\n+++ b/src/game.bas\n");
  EXPECT_EQ(diff_header("my game.bas"), "--- a/my game.bas\t\n+++ b/my game.bas\t\n");
  EXPECT_EQ(diff_header("new\nline.bas"), "--- \"a/new\\nline.bas\"\n+++ \"b/new\\nline.bas\"\n");
}

}  // namespace
}  // namespace quillmar
