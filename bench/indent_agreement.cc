// How far the modern layout keeps the indentation that programmers gave their
// own code. Over the corpus programs that are already indented consistently,
// the share of neighbouring code lines whose change of indentation goes the
// same way (deeper, same, shallower) in the layout as in the input.
//
//   quillmar_indent_agreement CORPUS_FOLDER [--all]
//
// Code lines: lines with a statement; empty lines, comment-only lines, labels
// alone, continuation lines and regions left alone are not code lines. The
// indentation of a line is the width of the blanks and tabs before its
// statement (a tab to the next multiple of 8 columns), those after a line
// number or label included.
//
// A program is indented consistently when it has at least 20 code lines, at
// least a tenth of them stand deeper than its shallowest one, and at least 95%
// of them stand a whole number of steps in (the step being the program's
// most common change of depth between neighbouring code lines).
//
// Prints one row per program (below 0.95 with the keyword where most
// disagreements stand, or every row with --all), then the median and the
// share of programs at 0.98 or above. Exit status 1 when the median is below
// 0.99, 77 when the folder does not exist.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "modern/modern_layout.h"
#include "modern/statement_scanner.h"

namespace {

using quillmar::PhysicalLine;
using quillmar::StatementScanner;
using quillmar::Token;

struct SourceLine {
  bool code = false;
  long indentation = 0;
  std::string first_word;  // in capitals, for the report
};

long width_of(const std::string& text, std::size_t begin, std::size_t end, long column) {
  for (std::size_t i = begin; i < end; ++i) column = text[i] == '\t' ? (column / 8 + 1) * 8 : column + 1;
  return column;
}

// The physical lines of `text` with their indentation and whether they are code lines.
std::vector<SourceLine> read_lines(const std::string& text) {
  std::vector<SourceLine> lines;
  StatementScanner scanner;
  std::vector<Token> tokens;
  std::size_t offset = 0;
  bool continued = false;
  bool region = false;
  while (offset < text.size()) {
    PhysicalLine line;
    tokens.clear();
    std::string_view rest(text.data() + offset, text.size() - offset);
    scanner.scan_line(rest, 0, continued ? 1 : 0, true, line, tokens);
    SourceLine source;
    const std::string content(rest.substr(line.content_begin, line.content_end - line.content_begin));
    std::string lowered;
    for (char c : content) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool comment_only = line.has_comment() && line.comment_begin == line.statement_begin;
    const bool label_only = line.statement_begin == line.content_end;
    if (comment_only && lowered.find("quillmar: off") != std::string::npos) region = true;
    source.code = !continued && !region && !line.blank() && !comment_only && !label_only;
    if (comment_only && lowered.find("quillmar: on") != std::string::npos) region = false;
    const std::string piece(rest.substr(0, line.statement_begin));
    long columns = width_of(piece, 0, line.content_begin, 0);
    if (line.prefix_end != line.content_begin) {
      columns += width_of(piece, line.prefix_end, line.statement_begin, 0);
    }
    source.indentation = columns;
    for (std::size_t i = line.statement_begin; i < line.content_end; ++i) {
      const char c = rest[i];
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '$' && c != '#' && c != '_') break;
      source.first_word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    lines.push_back(source);
    continued = line.continues;
    offset += line.end;
  }
  return lines;
}

int direction(long from, long to) { return to > from ? 1 : to < from ? -1 : 0; }

bool consistently_indented(const std::vector<SourceLine>& lines) {
  std::vector<long> depths;
  for (const auto& line : lines) {
    if (line.code) depths.push_back(line.indentation);
  }
  if (depths.size() < 20) return false;
  const long shallowest = *std::min_element(depths.begin(), depths.end());
  const auto deeper = std::count_if(depths.begin(), depths.end(), [&](long d) { return d > shallowest; });
  if (deeper * 10 < static_cast<long>(depths.size())) return false;
  std::map<long, int> steps;
  for (std::size_t i = 1; i < depths.size(); ++i) {
    const long change = std::labs(depths[i] - depths[i - 1]);
    if (change > 0) ++steps[change];
  }
  if (steps.empty()) return false;
  const long step =
      std::max_element(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  const auto whole = std::count_if(depths.begin(), depths.end(), [&](long d) { return (d - shallowest) % step == 0; });
  return whole * 100 >= static_cast<long>(depths.size()) * 95;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: quillmar_indent_agreement CORPUS_FOLDER [--all]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const bool every_row = argc > 2 && std::string(argv[2]) == "--all";
  if (!std::filesystem::is_directory(folder)) {
    std::fprintf(stderr, "no corpus folder %s (set QUILLMAR_CORPUS)\n", folder.c_str());
    return 77;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (entry.is_regular_file() && extension == ".bas") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());

  quillmar::ModernOptions options;
  options.keep_every_line = true;  // output line N is input line N
  std::vector<double> shares;
  int measured = 0;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<SourceLine> before = read_lines(text);
    if (!consistently_indented(before)) {
      if (every_row) std::printf("  -    %s (not indented consistently)\n", path.filename().c_str());
      continue;
    }
    const std::vector<SourceLine> after = read_lines(quillmar::lay_out_modern(text, options));
    long pairs = 0;
    long agreeing = 0;
    std::map<std::string, int> disagreements;
    long previous = -1;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
      if (!before[i].code) continue;
      if (previous >= 0) {
        ++pairs;
        const auto p = static_cast<std::size_t>(previous);
        if (direction(before[p].indentation, before[i].indentation) ==
            direction(after[p].indentation, after[i].indentation)) {
          ++agreeing;
        } else {
          ++disagreements[before[i].first_word];
        }
      }
      previous = static_cast<long>(i);
    }
    ++measured;
    const double share = pairs == 0 ? 1.0 : static_cast<double>(agreeing) / static_cast<double>(pairs);
    shares.push_back(share);
    if (share < 0.95 || every_row) {
      std::ostringstream most;
      std::vector<std::pair<std::string, int>> ranked(disagreements.begin(), disagreements.end());
      std::sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.second > b.second; });
      for (std::size_t k = 0; k < ranked.size() && k < 3; ++k) {
        most << (k ? ", " : "") << (ranked[k].first.empty() ? "?" : ranked[k].first) << " " << ranked[k].second;
      }
      std::printf("%.3f %s (%ld of %ld; disagreeing first words: %s)\n", share, path.filename().c_str(),
                  pairs - agreeing, pairs, most.str().c_str());
    }
  }
  if (shares.empty()) {
    std::printf("no program indented consistently\n");
    return 1;
  }
  std::sort(shares.begin(), shares.end());
  const std::size_t n = shares.size();
  const double median = n % 2 ? shares[n / 2] : (shares[n / 2 - 1] + shares[n / 2]) / 2;
  const auto high = std::count_if(shares.begin(), shares.end(), [](double s) { return s >= 0.98; });
  std::printf("programs measured: %d of %zu\nmedian agreement: %.4f\nat 0.98 or above: %.3f (%ld of %zu)\n", measured,
              files.size(), median, static_cast<double>(high) / static_cast<double>(n), static_cast<long>(high), n);
  return median >= 0.99 ? 0 : 1;
}
