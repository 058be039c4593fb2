#include "modern/normal_form.h"

namespace quillmar {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_name_byte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

void add_line(std::string& out, std::string_view line, bool ignore_letter_case) {
  std::size_t begin = 0;
  std::size_t end = line.size();
  while (begin < end && is_blank(line[begin])) ++begin;
  while (end > begin && is_blank(line[end - 1])) --end;
  if (begin == end) return;
  // The blanks after a leading number or `name:`.
  std::size_t after = begin;
  while (after < end && line[after] >= '0' && line[after] <= '9') ++after;
  // A numeric label keeps its colon: `5:`.
  if (after > begin && after < end && line[after] == ':') ++after;
  if (after == begin) {
    while (after < end && is_name_byte(line[after])) ++after;
    after = after > begin && after < end && line[after] == ':' ? after + 1 : begin;
  }
  std::string kept(line.substr(begin, after - begin));
  while (after < end && is_blank(line[after])) ++after;
  kept.append(line.substr(after, end - after));
  if (ignore_letter_case) {
    for (char& c : kept) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  out += kept;
  out += '\n';
}

}  // namespace

std::string normal_form(std::string_view text, bool ignore_letter_case) {
  const bool end_of_file_mark = !text.empty() && text.back() == '\x1a';
  if (end_of_file_mark) text.remove_suffix(1);
  std::string out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    add_line(out, text.substr(start, i - start), ignore_letter_case);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  add_line(out, text.substr(start), ignore_letter_case);
  if (end_of_file_mark) out += '\x1a';
  return out;
}

}  // namespace quillmar
