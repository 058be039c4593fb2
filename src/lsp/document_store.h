// The open documents, by URI, as the client has sent them: opened whole,
// then changed whole or by ranges, then closed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lsp/position_encoding.h"

namespace quillmar::lsp {

struct Document {
  std::string text;
  std::int64_t version = 0;
};

// One change of a didChange: the range is absent when the text is the whole
// new document.
struct TextChange {
  std::optional<Position> start;
  std::optional<Position> end;
  std::string text;
};

class DocumentStore {
 public:
  explicit DocumentStore(PositionEncoding encoding = PositionEncoding::utf16) : encoding_(encoding) {}
  void set_encoding(PositionEncoding encoding) { encoding_ = encoding; }

  void open(const std::string& uri, std::string text, std::int64_t version);
  // Applies one change; false when the document is not open.
  bool change(const std::string& uri, TextChange change, std::int64_t version);
  void close(const std::string& uri);
  // Null when the document is not open.
  const Document* find(const std::string& uri) const;

 private:
  PositionEncoding encoding_;
  std::map<std::string, Document, std::less<>> documents_;
};

// `change` applied to `text`: positions past a line's end stand for its end,
// an end before its start for the start.
void apply_change(std::string& text, TextChange change, PositionEncoding encoding);

}  // namespace quillmar::lsp
