#include "lsp/document_store.h"

#include <algorithm>
#include <cstdint>

namespace quillmar::lsp {

void apply_change(std::string& text, TextChange change, PositionEncoding encoding) {
  if (!change.start || !change.end) {
    text = std::move(change.text);
    return;
  }
  const std::vector<std::size_t> starts = line_starts(text);
  const std::size_t begin = byte_offset(text, starts, *change.start, encoding);
  const std::size_t end = std::max(begin, byte_offset(text, starts, *change.end, encoding));
  text.replace(begin, end - begin, change.text);
}

void DocumentStore::open(const std::string& uri, std::string text, std::int64_t version) {
  documents_[uri] = Document{std::move(text), version};
}

bool DocumentStore::change(const std::string& uri, TextChange change, std::int64_t version) {
  const auto found = documents_.find(uri);
  if (found == documents_.end()) return false;
  apply_change(found->second.text, std::move(change), encoding_);
  found->second.version = version;
  return true;
}

void DocumentStore::close(const std::string& uri) { documents_.erase(uri); }

const Document* DocumentStore::find(const std::string& uri) const {
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

}  // namespace quillmar::lsp
