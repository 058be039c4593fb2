// The one layout entry: a text in memory against the command line's output
// and against the same bytes read from a descriptor, and ranges laid out at
// the level of the lines above them.

#include "layout/layout.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_handle.h"
#include "support/corpus.h"
#include "support/run_binary.h"
#include "support/temp_folder.h"
#include "text/text_sink.h"

namespace quillmar {
namespace {

std::string file_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Settings classic_settings(const Options& options) {
  Settings settings;
  settings.classic = options;
  return settings;
}

std::string laid_out_text(std::string_view text, const Settings& settings, std::string_view line_end) {
  StringSink output;
  lay_out_text(text, settings, output, nullptr, line_end);
  return output.text;
}

// The layout of the lines from byte `at` on, after the lines above.
std::optional<std::string> laid_out_range(std::string_view text, std::size_t at, const Settings& settings,
                                          std::string_view line_end) {
  StringSink output;
  if (!lay_out_range(text, at, text.size(), settings, output, line_end)) return std::nullopt;
  return output.text;
}

// Every classic step at work: lower case, initials, numbering, comments re-cased.
Options every_classic_step() {
  Options options;
  options.code_case = CodeCase::lower;
  options.capitalise_initials = true;
  options.number_lines = true;
  options.comment_action = CommentAction::upper;
  return options;
}

TEST(LayOutText, ClassicAsTheCommandLineLaysOutAFile) {
  const std::filesystem::path path = testing::corpus_folder() / "bcg__03_Animal_animal.bas";
  std::ifstream file(path, std::ios::binary);
  if (!file) GTEST_SKIP() << "no corpus";
  const std::string program = file_text(path);
  testing::TempFolder folder;
  const testing::ProgramResult command_line =
      testing::run_binary({QUILLMAR_BINARY, "-q", "--style", "classic", "-u", "-"}, program, folder.path().string());
  ASSERT_EQ(command_line.exit_status, 0);
  Options upper;
  upper.code_case = CodeCase::upper;
  EXPECT_EQ(laid_out_text(program, classic_settings(upper), "\r\n"), command_line.out);
}

// The text in memory is cut into lines as the file of its bytes: every
// corpus program gives the same bytes and line count both ways, in both styles.
TEST(LayOutText, AsTheSameBytesReadFromADescriptor) {
  QUILLMAR_SKIP_WITHOUT_CORPUS();
  Options every_step;
  every_step.code_case = CodeCase::lower;
  every_step.capitalise_initials = true;
  every_step.number_lines = true;
  Settings modern;
  modern.style = Style::modern;
  for (const Settings& settings : {classic_settings({}), classic_settings(every_step), modern}) {
    for (const std::filesystem::path& path : testing::corpus_programs()) {
      const std::string program = file_text(path);
      // A byte 26 and what follows it a text in memory keeps, a file does not.
      if (program.find('\x1a') != std::string::npos) continue;
      FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
      ASSERT_TRUE(fd.is_open()) << path;
      StringSink from_file;
      StringSink from_memory;
      const long file_lines = lay_out_descriptor(fd.get(), settings, from_file, nullptr);
      const long memory_lines = lay_out_text(program, settings, from_memory, nullptr);
      EXPECT_EQ(from_memory.text, from_file.text) << path;
      EXPECT_EQ(memory_lines, file_lines) << path;
    }
  }
}

// A large input, whose lines the modern style reads on threads beside the
// layout's and whose output either style writes on a thread of its own,
// gives what one thread gives: the bytes, the line count and the diagnostics, with each
// setting whose words the readers write, with each kind of line end, and
// with an end-of-file mark last.
TEST(LayOutDescriptor, ALargeInputOnThreadsAsOnOne) {
  std::string programs;
  for (const std::filesystem::path& path : testing::corpus_programs()) programs += file_text(path);
  if (programs.empty()) programs = file_text(testing::fixture_program());
  std::string unit = programs + "SUB Draw\r\n  FOR i = 1 TO 2\r\nEND SUB\r\nNEXT\r\n";
  std::string large;
  while (large.size() < 3u << 20) large += unit;
  std::string lf;
  for (std::size_t i = 0; i < large.size(); ++i) {
    if (!(large[i] == '\r' && i + 1 < large.size() && large[i + 1] == '\n')) lf += large[i];
  }
  std::string cr = lf;
  for (char& c : cr) c = c == '\n' ? '\r' : c;
  const std::string inputs[] = {large, lf, cr, lf + "\x1a"};
  std::vector<Settings> settings(4);
  for (Settings& one : settings) one.style = Style::modern;
  settings[1].modern.keywords = KeywordCase::upper;
  settings[2].modern.spacing = Spacing::normal;
  settings[2].modern.keywords = KeywordCase::title;
  settings[3].modern.indent_with_tabs = true;
  // The classic style, whose output is written on a thread of its own.
  settings.push_back(classic_settings(every_classic_step()));
  const testing::TempFolder folder;
  for (std::size_t n = 0; n < std::size(inputs); ++n) {
    testing::write_file(folder.path() / "in.bas", inputs[n]);
    for (const Settings& one : settings) {
      // One thread; the lines read on threads; the output written on one too.
      const LayoutThreads runs[] = {{1, false}, {5, false}, {5, true}};
      std::string text[3];
      std::vector<Diagnostic> found[3];
      std::int64_t lines[3];
      for (std::size_t run = 0; run < 3; ++run) {
        FileDescriptor fd(::open((folder / "in.bas").c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd.is_open());
        StringSink output;
        DiagnosticList diagnostics(found[run]);
        lines[run] = lay_out_descriptor(fd.get(), one, output, &diagnostics, InputRole::source, runs[run]);
        text[run] = std::move(output.text);
      }
      EXPECT_EQ(found[0].empty(), one.style == Style::classic);
      for (std::size_t run = 1; run < 3; ++run) {
        EXPECT_TRUE(text[0] == text[run])
            << "input " << n << ", run " << run << ": " << text[0].size() << " and " << text[run].size();
        EXPECT_EQ(lines[0], lines[run]) << n;
        ASSERT_EQ(found[0].size(), found[run].size()) << n;
        for (std::size_t i = 0; i < found[0].size(); ++i) {
          EXPECT_EQ(found[0][i].line, found[run][i].line) << n;
          EXPECT_EQ(found[0][i].message, found[run][i].message) << n;
        }
      }
    }
  }
}

// Each write handed over, besides the bytes.
class WritesSink : public StringSink {
 public:
  void write(std::string_view bytes) override {
    writes.emplace_back(bytes);
    StringSink::write(bytes);
  }
  std::vector<std::string> writes;
};

// The number texts of the counted lines, as the dialogue's progress row gets them.
class CountingWatcher : public LineWatcher {
 public:
  void line_counted(std::string_view count_text) override { counts.emplace_back(count_text); }
  void indentation_failed() override { ++unindented; }
  std::vector<std::string> counts;
  int unindented = 0;
};

// A file the front end opened itself, its first block read already, gives
// the bytes and the line count of the same file's descriptor, in both
// styles; the classic steps write each line as its text and then CR LF, and
// the watcher is told of every counted line.
TEST(LayOutInputFile, AsTheDescriptorOfTheSameFile) {
  QUILLMAR_SKIP_WITHOUT_CORPUS();
  const Options every_step = every_classic_step();
  Settings modern;
  modern.style = Style::modern;
  for (const Settings& settings : {classic_settings({}), classic_settings(every_step), modern}) {
    for (const std::filesystem::path& path : testing::corpus_programs()) {
      FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
      ASSERT_TRUE(fd.is_open()) << path;
      StringSink from_descriptor;
      const std::int64_t descriptor_lines = lay_out_descriptor(fd.get(), settings, from_descriptor, nullptr);
      InputFile input{FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC))};
      WritesSink from_input;
      CountingWatcher watcher;
      const std::int64_t input_lines = lay_out_input_file(input, settings, from_input, &watcher);
      EXPECT_EQ(from_input.text, from_descriptor.text) << path;
      EXPECT_EQ(input_lines, descriptor_lines) << path;
      if (settings.style == Style::modern) continue;
      ASSERT_EQ(from_input.writes.size() % 2, 0u) << path;
      for (std::size_t i = 1; i < from_input.writes.size(); i += 2) {
        ASSERT_EQ(from_input.writes[i], "\r\n") << path << " write " << i;
        ASSERT_EQ(from_input.writes[i - 1].find_first_of("\r\n"), std::string::npos) << path << " write " << i - 1;
      }
      ASSERT_EQ(watcher.counts.size(), static_cast<std::size_t>(input_lines)) << path;
      for (std::size_t i = 0; i < watcher.counts.size(); ++i) {
        ASSERT_EQ(watcher.counts[i], " " + std::to_string(i + 1)) << path;
      }
    }
  }
}

TEST(LayOutText, ClassicKeepsTheTextAfterAByte26) {
  const std::string laid_out = laid_out_text("x\n\x1a tail\n", Settings{}, "\n");
  EXPECT_EQ(laid_out.substr(laid_out.size() - 7), "\x1a tail\n");
}

// The classic steps stream: the layout of the lines above a range followed by
// the range's own layout is the whole document's layout, at every line
// boundary, with numbering (the line count goes on) and the other steps on.
TEST(LayOutRange, ClassicAsInTheWholeDocument) {
  const std::string program = file_text(testing::fixture_program());
  ASSERT_FALSE(program.empty());
  const Options every_step = every_classic_step();
  Options comments_removed;
  comments_removed.comment_action = CommentAction::remove;
  for (const Options& options : {Options{}, every_step, comments_removed}) {
    const Settings settings = classic_settings(options);
    const std::string whole = laid_out_text(program, settings, "\n");
    std::size_t boundaries = 0;
    for (std::size_t at = 0; at <= program.size(); at = program.find('\n', at) + 1) {
      const std::optional<std::string> range = laid_out_range(program, at, settings, "\n");
      ASSERT_TRUE(range);
      EXPECT_EQ(laid_out_text(std::string_view(program).substr(0, at), settings, "\n") + *range, whole)
          << "range from byte " << at;
      ++boundaries;
      if (at == program.size() || program.find('\n', at) == std::string::npos) break;
    }
    EXPECT_GT(boundaries, 20u);
  }
  // The classic reading ends at a byte 26: a range after one, or holding one, is not laid out alone.
  EXPECT_FALSE(laid_out_range("x\n\x1a\ny\n", 4, Settings{}, "\n"));
  EXPECT_FALSE(laid_out_range("x\ny\x1a\n", 2, Settings{}, "\n"));
}

// In the modern style a range keeps its lines, each with its own line end,
// at the level of the lines above.
TEST(LayOutRange, ModernLinesAtTheirLevelWithTheirOwnEnds) {
  Settings modern;
  modern.style = Style::modern;
  const std::string text = "SUB a\r\nIF b THEN\nx = 1\r\nEND IF\nEND SUB\n";
  const std::size_t begin = text.find("x = 1");
  const std::size_t end = text.find("END SUB");
  StringSink output;
  ASSERT_TRUE(lay_out_range(text, begin, end, modern, output, "\n"));
  EXPECT_EQ(output.text, "        x = 1\r\n    END IF\n");
}

}  // namespace
}  // namespace quillmar
