// Lines per second for each line step and for the whole chain, over the lines
// of the real programs in the corpus. The lines are read once, by the
// program's own reader; every pass copies each line into a working line (as
// the main loop reads into one) and runs the step on it. Written lines go to
// a sink that drops them, so only the steps are measured.

#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "classic/convert_case.h"
#include "classic/indent_line.h"
#include "classic/line_loop.h"
#include "classic/number_line.h"
#include "classic/options.h"
#include "classic/prepare_line.h"
#include "classic/raise_initials.h"
#include "console/headless_terminal.h"
#include "dialogue/main_loop.h"
#include "dialogue/run.h"
#include "failure/failure.h"
#include "files/text_file.h"
#include "support/line_list.h"

namespace quillmar {

namespace {

class DiscardSink : public TextSink {
 public:
  void write(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.size()); }
};

bool is_basic_source(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".bas";
}

// The counted lines of every corpus program, in file name order: what the
// main loop hands to the steps (empty lines never reach them).
std::vector<Text> load_corpus_lines() {
  const char* folder = std::getenv("QUILLMAR_CORPUS");
  if (folder == nullptr) folder = QUILLMAR_CORPUS;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && is_basic_source(entry.path())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());

  std::vector<Text> lines;
  LineBuffer line;
  for (const auto& path : files) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    InputFile input{FileDescriptor(fd)};
    while (!input.at_end()) {
      input.read_line(line);
      if (!line.empty()) lines.emplace_back(line.view());
    }
  }
  if (lines.empty()) {
    std::fprintf(stderr, "no corpus lines found in %s\n", folder);
    std::exit(1);
  }
  return lines;
}

const std::vector<Text>& corpus_lines() {
  static const std::vector<Text> lines = load_corpus_lines();
  return lines;
}

struct PreparedLine {
  Text text;
  LineOutcome outcome;
};

// The lines as the indentation step receives them.
const std::vector<PreparedLine>& prepared_lines() {
  static const std::vector<PreparedLine> lines = [] {
    std::vector<PreparedLine> out;
    LineBuffer work;
    for (const Text& line : corpus_lines()) {
      work = line;
      const LineOutcome outcome = prepare_line(work, CommentAction::keep);
      out.push_back({Text(work.view()), outcome});
    }
    return out;
  }();
  return lines;
}

// The indentation of a prepared line as the main loop gives it; a prefix
// that cannot be built leaves the line as it is.
void indent_prepared(LineBuffer& work, LineOutcome outcome, BlockState& state, TextSink& sink) {
  try {
    if (outcome == LineOutcome::comment_line) {
      indent_plain(work, state);
    } else {
      indent_line(work, state, sink, "\r\n");
    }
  } catch (const Failure&) {
  }
}

// The lines as the case steps and the numbering receive them.
const std::vector<Text>& indented_lines() {
  static const std::vector<Text> lines = [] {
    std::vector<Text> out;
    BlockState state;
    DiscardSink sink;
    LineBuffer work;
    for (const PreparedLine& line : prepared_lines()) {
      work = line.text;
      indent_prepared(work, line.outcome, state, sink);
      out.emplace_back(work.view());
    }
    return out;
  }();
  return lines;
}

void count_lines(benchmark::State& state, std::size_t lines_per_pass) {
  state.counters["lines"] =
      benchmark::Counter(static_cast<double>(state.iterations() * lines_per_pass), benchmark::Counter::kIsRate);
}

// Runs `step` on a fresh copy of every line of `lines`, pass after pass.
template <typename Lines, typename Step>
void run_over_copies(benchmark::State& state, const Lines& lines, Step step) {
  LineBuffer work;
  for (auto _ : state) {
    for (const auto& line : lines) step(work, line);
    benchmark::ClobberMemory();
  }
  count_lines(state, lines.size());
}

void bm_prepare_line(benchmark::State& state) {
  const auto comment_action = static_cast<CommentAction>(state.range(0));
  run_over_copies(state, corpus_lines(), [comment_action](LineBuffer& work, const Text& line) {
    work = line;
    benchmark::DoNotOptimize(prepare_line(work, comment_action));
  });
}
BENCHMARK(bm_prepare_line)
    ->ArgName("comment_action")
    ->Arg(static_cast<int>(CommentAction::keep))
    ->Arg(static_cast<int>(CommentAction::remove))
    ->Arg(static_cast<int>(CommentAction::upper));

void bm_indent_line(benchmark::State& state) {
  DiscardSink sink;
  BlockState block;
  run_over_copies(state, prepared_lines(), [&](LineBuffer& work, const PreparedLine& line) {
    work = line.text;
    indent_prepared(work, line.outcome, block, sink);
  });
}
BENCHMARK(bm_indent_line);

void bm_convert_code_case(benchmark::State& state) {
  const auto code_case = static_cast<CodeCase>(state.range(0));
  run_over_copies(state, indented_lines(), [code_case](LineBuffer& work, const Text& line) {
    work = line;
    convert_code_case(work, code_case);
  });
}
BENCHMARK(bm_convert_code_case)
    ->ArgName("code_case")
    ->Arg(static_cast<int>(CodeCase::upper))
    ->Arg(static_cast<int>(CodeCase::lower));

void bm_raise_initials(benchmark::State& state) {
  run_over_copies(state, indented_lines(), [](LineBuffer& work, const Text& line) {
    work = line;
    raise_initials(work, 1);
  });
}
BENCHMARK(bm_raise_initials);

void bm_number_and_write_line(benchmark::State& state) {
  DiscardSink sink;
  DecimalCount line_count;
  run_over_copies(state, indented_lines(), [&](LineBuffer& work, const Text& line) {
    work = line;
    line_count.count_up();
    number_and_write_line(work, true, line_count.number_text(), sink, "\r\n");
  });
}
BENCHMARK(bm_number_and_write_line);

// The copy alone, the part of every other figure that is not the step.
void bm_copy_only(benchmark::State& state) {
  run_over_copies(state, corpus_lines(), [](LineBuffer& work, const Text& line) {
    work = line;
    benchmark::DoNotOptimize(work.data());
  });
}
BENCHMARK(bm_copy_only);

// The steps of a counted line as the main loop runs them.
// The line loop itself over the lines held in memory.
void run_chain(benchmark::State& state, const Options& options) {
  DiscardSink sink;
  SilentWatcher watcher;
  BlockState block;
  DecimalCount line_count;
  LineBuffer work;
  const std::vector<std::string>& lines = corpus_lines();
  for (auto _ : state) {
    testing::LineList source(lines);
    lay_out_lines(source, sink, "\r\n", options, block, line_count, work, watcher);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void bm_chain_options_off(benchmark::State& state) { run_chain(state, Options{}); }
BENCHMARK(bm_chain_options_off);

// Upper case, numbering and comment removal: the headless run of the table.
void bm_chain_upper_numbered_no_comments(benchmark::State& state) {
  run_chain(state, Options{.code_case = CodeCase::upper,
                           .capitalise_initials = false,
                           .number_lines = true,
                           .comment_action = CommentAction::remove});
}
BENCHMARK(bm_chain_upper_numbered_no_comments);

// Every step doing work: lower case, initials, numbering, comments re-cased.
void bm_chain_every_step(benchmark::State& state) {
  run_chain(state, Options{.code_case = CodeCase::lower,
                           .capitalise_initials = true,
                           .number_lines = true,
                           .comment_action = CommentAction::upper});
}
BENCHMARK(bm_chain_every_step);

// What the main loop adds for each counted line besides the steps: the
// progress row composed into the screen model.
void bm_show_progress(benchmark::State& state) {
  Screen screen;
  HeadlessTerminal terminal(-1, -1);
  Run run(screen, terminal);
  run.progress_row = 20;
  for (auto _ : state) {
    run.line_count.count_up();
    show_progress(run, run.line_count.number_text());
  }
  count_lines(state, 1);
}
BENCHMARK(bm_show_progress);

}  // namespace

}  // namespace quillmar

BENCHMARK_MAIN();
