#include "cli/line_ranges.h"

#include <algorithm>
#include <charconv>

#include "layout/layout.h"
#include "layout/text_lines.h"

namespace quillmar {

namespace {

std::optional<std::int64_t> line_number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

}  // namespace

std::optional<LineRange> line_range_named(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<std::int64_t> first = line_number(text.substr(0, colon));
  const std::optional<std::int64_t> last = line_number(text.substr(colon + 1));
  if (!first || !last || *last < *first) return std::nullopt;
  return LineRange{*first, *last};
}

std::vector<LineRange> joined_ranges(std::vector<LineRange> ranges) {
  std::sort(ranges.begin(), ranges.end(), [](const LineRange& a, const LineRange& b) {
    return a.first != b.first ? a.first < b.first : a.last < b.last;
  });
  std::vector<LineRange> joined;
  for (const LineRange& range : ranges) {
    if (!joined.empty() && range.first <= joined.back().last + 1) {
      joined.back().last = std::max(joined.back().last, range.last);
    } else {
      joined.push_back(range);
    }
  }
  return joined;
}

bool lay_out_line_ranges(std::string_view text, std::span<const LineRange> ranges, const Settings& settings,
                         TextSink& output) {
  // The lines as an editor counts them, as the language server's ranges are.
  const std::vector<std::string_view> lines = split_lines(text);
  const auto count = static_cast<std::int64_t>(lines.size());
  auto offset_of_line = [&](std::int64_t index) {  // 0-based; count is the end of the text
    return index >= count ? text.size()
                          : static_cast<std::size_t>(lines[static_cast<std::size_t>(index)].data() - text.data());
  };
  // The whole result is made first, so that a range refused leaves nothing written.
  StringSink result(text.size() + text.size() / 4);
  std::size_t copied = 0;  // the bytes of `text` written so far
  for (const LineRange& range : joined_ranges({ranges.begin(), ranges.end()})) {
    if (range.first > count) break;
    const std::size_t begin = offset_of_line(range.first - 1);
    const std::size_t end = offset_of_line(std::min(range.last, count));
    result.write(text.substr(copied, begin - copied));
    // Each range is laid out against the text as it was, whose lines above
    // it give its blocks; the bytes before it are never changed by it.
    if (!lay_out_range(text, begin, end, settings, result, "\r\n")) return false;
    copied = end;
  }
  result.write(text.substr(copied));
  output.write(result.text);
  return true;
}

}  // namespace quillmar
