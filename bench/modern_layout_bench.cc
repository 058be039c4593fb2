// Bytes per second of the modern layout over the real programs of the corpus,
// laid out one after another as one text, fed in 64 KB pieces as a file is
// read, with each keyword case. The output goes to a sink that drops it, so
// only the layout is measured; once more through the output held between
// settled points (layout/held_output.h), as a file is laid out. And the
// lookup of reserved words alone, over every word of the corpus.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layout/held_output.h"
#include "modern/lexical_core.h"
#include "modern/modern_layout.h"
#include "modern/reserved_words.h"

namespace quillmar {
namespace {

class DiscardSink : public TextSink {
 public:
  void write(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
};

const std::string& corpus_text() {
  static const std::string text = [] {
    const char* folder = std::getenv("QUILLMAR_CORPUS");
    if (folder == nullptr) folder = QUILLMAR_CORPUS;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file() && entry.path().extension() == ".bas") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::string all;
    for (const auto& path : files) {
      std::ifstream in(path, std::ios::binary);
      all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      all += "\r\n";
    }
    if (all.empty()) {
      std::fprintf(stderr, "no corpus programs found in %s\n", folder);
      std::exit(1);
    }
    return all;
  }();
  return text;
}

void bm_modern_layout(benchmark::State& state) {
  const std::string& text = corpus_text();
  ModernOptions options;
  options.keywords = static_cast<KeywordCase>(state.range(0));
  constexpr std::size_t piece = 1 << 16;
  DiscardSink sink;
  for (auto _ : state) {
    ModernLayout layout(options, sink, nullptr);
    for (std::size_t at = 0; at < text.size(); at += piece) layout.feed(std::string_view(text).substr(at, piece));
    layout.finish();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(bm_modern_layout)->ArgName("keywords")->Arg(0)->Arg(1)->Arg(2)->Arg(3);

void bm_modern_layout_held(benchmark::State& state) {
  const std::string& text = corpus_text();
  const ModernOptions options;
  constexpr std::size_t piece = 1 << 18;
  DiscardSink sink;
  for (auto _ : state) {
    HeldOutput held(options, sink);
    ModernLayout layout(options, held, nullptr);
    for (std::size_t at = 0; at < text.size(); at += piece) {
      layout.feed(std::string_view(text).substr(at, piece));
      held.pass_on(layout);
    }
    layout.finish();
    held.pass_on(layout);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(bm_modern_layout_held);

// Every word of the corpus, where it stands in the text.
void bm_reserved_words(benchmark::State& state) {
  const std::string& text = corpus_text();
  std::vector<std::pair<std::size_t, std::size_t>> words;
  for (std::size_t i = 0; i < text.size();) {
    if (!starts_word(text, i, false)) {
      ++i;
      continue;
    }
    const std::size_t end = word_end(text, i);
    words.emplace_back(i, end);
    i = end;
  }
  for (auto _ : state) {
    std::size_t found = 0;
    for (const auto& [begin, end] : words) found += is_reserved_word_at(text, begin, end) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * words.size()));
}
BENCHMARK(bm_reserved_words);

}  // namespace
}  // namespace quillmar

BENCHMARK_MAIN();
