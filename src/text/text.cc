#include "text/text.h"

#include <algorithm>
#include <cstring>

#include "files/failure.h"

namespace quillmar {

namespace {
void require(bool holds) {
  if (!holds) fail(FailureCode::argument_out_of_range);
}
}  // namespace

Text left_text(std::string_view text, long count) {
  require(count >= 0);
  return Text(text.substr(0, static_cast<std::size_t>(count)));
}

Text right_text(std::string_view text, long count) {
  require(count >= 0);
  auto n = static_cast<std::size_t>(count);
  return n >= text.size() ? Text(text) : Text(text.substr(text.size() - n));
}

Text mid_text(std::string_view text, long start, long count) {
  require(start >= 1 && count >= 0);
  auto first = static_cast<std::size_t>(start - 1);
  if (first >= text.size()) return Text();
  return Text(text.substr(first, static_cast<std::size_t>(count)));
}

void overwrite_text(Text& text, long start, long count, std::string_view source) {
  require(start >= 1 && count >= 0);
  auto first = static_cast<std::size_t>(start - 1);
  if (first >= text.size()) return;
  std::size_t n = std::min({static_cast<std::size_t>(count), source.size(), text.size() - first});
  std::memcpy(text.data() + first, source.data(), n);
}

long find_text(std::string_view text, std::string_view pattern) {
  if (text.empty()) return 0;
  auto at = text.find(pattern);
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

Text char_text(long code) {
  require(code >= 0 && code <= 255);
  return Text(1, static_cast<char>(code));
}

Text blank_text(std::size_t count) { return Text(count, ' '); }

void check_text_length(std::size_t length) {
  if (length > text_limit) fail(FailureCode::text_too_long);
}

Text join_text(std::string_view text, std::string_view tail) {
  check_text_length(text.size() + tail.size());
  Text joined;
  joined.reserve(text.size() + tail.size());
  joined.append(text).append(tail);
  return joined;
}

void make_upper(char* first, char* last) {
  for (; first != last; ++first) *first = upper_char(*first);
}

void make_lower(char* first, char* last) {
  for (; first != last; ++first) *first = lower_char(*first);
}

Text upper_text(std::string_view text) {
  Text result(text);
  make_upper(result);
  return result;
}

Text lower_text(std::string_view text) {
  Text result(text);
  make_lower(result);
  return result;
}

bool starts_with_upper(std::string_view text, std::string_view keyword) {
  if (text.size() < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    if (upper_char(text[i]) != keyword[i]) return false;
  }
  return true;
}

Text number_text(long long number) {
  const unsigned long long magnitude =
      number < 0 ? 0ULL - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
  Text text = std::to_string(magnitude);
  text.insert(text.begin(), number < 0 ? '-' : ' ');
  return text;
}

}  // namespace quillmar
