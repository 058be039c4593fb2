#include "lsp/document_store.h"

#include <algorithm>
#include <cstdint>

#include "layout/text_lines.h"
#include "modern/byte_search.h"

namespace quillmar::lsp {

namespace {

// The byte offset of `position`. `start` is where line `line` starts, at or
// before the position's line; both are moved on to the position's line.
std::size_t offset_from(std::string_view text, std::size_t& start, std::int64_t& line, Position position,
                        PositionEncoding encoding) {
  if (position.line < 0) return 0;
  while (line < position.line) {
    const std::size_t end = find_line_end(text, start);
    if (end == text.size()) return text.size();
    start = line_start_after(text, end);
    ++line;
  }
  const std::size_t end = find_line_end(text, start);
  return start + byte_column(text.substr(start, end - start), position.character, encoding);
}

// The bytes the two texts share at their start and, after that, at their end.
ChangedBytes difference(std::string_view before, std::string_view after) {
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t head = 0;
  while (head < shorter && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
  return {head, before.size() - tail, after.size() - tail};
}

}  // namespace

ChangedBytes apply_change(std::string& text, TextChange change, PositionEncoding encoding, LineMark* mark) {
  if (!change.start || !change.end) {
    const ChangedBytes changed = difference(text, change.text);
    text = std::move(change.text);
    if (mark != nullptr) *mark = LineMark{};
    return changed;
  }
  std::size_t start = 0;
  std::int64_t line = 0;
  if (mark != nullptr && mark->line <= change.start->line && mark->start <= text.size()) {
    line = mark->line;
    start = mark->start;
  }
  const std::size_t begin = offset_from(text, start, line, *change.start, encoding);
  if (mark != nullptr) {
    // The bytes before the change stay: its line starts where it did, unless
    // the change itself may join it to a CR before it.
    const bool stays = start < begin || start == 0 || text[start - 1] == '\n';
    *mark = stays && line == change.start->line ? LineMark{line, start} : LineMark{};
  }
  if (change.end->line < line) {
    start = 0;
    line = 0;
  }
  const std::size_t end = std::max(begin, offset_from(text, start, line, *change.end, encoding));
  text.replace(begin, end - begin, change.text);
  return {begin, end, begin + change.text.size()};
}

void DocumentStore::open(const std::string& uri, std::string text, std::int64_t version) {
  Document& document = documents_[uri];
  document.text = std::move(text);
  document.version = version;
  document.diagnostics.reset();
  document.mark = LineMark{};
}

bool DocumentStore::change(const std::string& uri, TextChange change, std::int64_t version) {
  const auto found = documents_.find(uri);
  if (found == documents_.end()) return false;
  const ChangedBytes changed = apply_change(found->second.text, std::move(change), encoding_, &found->second.mark);
  found->second.diagnostics.changed(changed.begin, changed.old_end, changed.new_end);
  found->second.version = version;
  return true;
}

void DocumentStore::close(const std::string& uri) { documents_.erase(uri); }

Document* DocumentStore::find(const std::string& uri) {
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

const Document* DocumentStore::find(const std::string& uri) const {
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

}  // namespace quillmar::lsp
