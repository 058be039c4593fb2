#include "cli/unified_diff.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <vector>

namespace quillmar {

namespace {

constexpr long long context_lines = 3;

// The lines of `text`, each with its line feed; a line feed alone ends a
// line, so that a CR LF file diffs as its lines.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

void append_line(std::string& out, char mark, std::string_view line) {
  out.push_back(mark);
  out.append(line);
  if (line.empty() || line.back() != '\n') out.append("\n\\ No newline at end of file\n");
}

// Where a hunk starts in one side: the first line's number, or the line
// before when the hunk holds none of that side's lines.
std::string range(long long first, long long count) {
  const long long start = count == 0 ? first - 1 : first;
  return std::to_string(start) + (count == 1 ? std::string() : "," + std::to_string(count));
}

}  // namespace

std::string unified_diff(std::string_view name, std::string_view before, std::string_view after) {
  if (before == after) return {};
  const std::vector<std::string_view> a = lines_of(before);
  const std::vector<std::string_view> b = lines_of(after);
  dtl::Diff<std::string_view, std::vector<std::string_view>> diff(a, b);
  // Long files go by the faster way that may give a longer diff.
  diff.onHuge();
  diff.compose();
  const auto edits = diff.getSes().getSequence();

  std::string out = "--- a/" + std::string(name) + "\n+++ b/" + std::string(name) + "\n";
  const auto count = static_cast<long long>(edits.size());
  // Runs of edits, each with up to three lines of context on either side,
  // joined when their contexts meet.
  long long at = 0;
  while (at < count) {
    while (at < count && edits[static_cast<std::size_t>(at)].second.type == dtl::SES_COMMON) ++at;
    if (at == count) break;
    const long long begin = std::max(0LL, at - context_lines);
    long long end = at;
    for (;;) {
      while (end < count && edits[static_cast<std::size_t>(end)].second.type != dtl::SES_COMMON) ++end;
      long long common_end = end;
      while (common_end < count && edits[static_cast<std::size_t>(common_end)].second.type == dtl::SES_COMMON) {
        ++common_end;
      }
      if (common_end < count && common_end - end <= 2 * context_lines) {
        end = common_end;
        continue;
      }
      end = std::min(common_end, end + context_lines);
      break;
    }
    long long a_first = 0, b_first = 0, a_count = 0, b_count = 0;
    // The line numbers where the hunk starts, from its first edit or the
    // line counts before it.
    long long a_before = 0, b_before = 0;
    for (long long i = 0; i < begin; ++i) {
      const auto type = edits[static_cast<std::size_t>(i)].second.type;
      if (type != dtl::SES_ADD) ++a_before;
      if (type != dtl::SES_DELETE) ++b_before;
    }
    std::string body;
    for (long long i = begin; i < end; ++i) {
      const auto& [line, info] = edits[static_cast<std::size_t>(i)];
      if (info.type == dtl::SES_COMMON) {
        append_line(body, ' ', line);
        ++a_count;
        ++b_count;
      } else if (info.type == dtl::SES_DELETE) {
        append_line(body, '-', line);
        ++a_count;
      } else {
        append_line(body, '+', line);
        ++b_count;
      }
    }
    a_first = a_before + 1;
    b_first = b_before + 1;
    out += "@@ -" + range(a_first, a_count) + " +" + range(b_first, b_count) + " @@\n" + body;
    at = end;
  }
  return out;
}

}  // namespace quillmar
