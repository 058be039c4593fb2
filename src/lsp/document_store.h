// The open documents, by URI, as the client has sent them: opened whole,
// then changed whole or by ranges, then closed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lsp/document_diagnostics.h"
#include "lsp/position_encoding.h"

namespace quillmar::lsp {

// A line whose start is known, from where the next change's lines are
// counted: keystrokes come on the same lines, one after another.
struct LineMark {
  std::int64_t line = 0;
  std::size_t start = 0;
};

struct Document {
  std::string text;
  std::int64_t version = 0;
  DocumentDiagnostics diagnostics;  // told of every change
  LineMark mark;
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
  Document* find(const std::string& uri);

 private:
  PositionEncoding encoding_;
  std::map<std::string, Document, std::less<>> documents_;
};

// The bytes a change replaced: [begin, old_end) of the text before it became
// [begin, new_end) of the text after it.
struct ChangedBytes {
  std::size_t begin = 0;
  std::size_t old_end = 0;
  std::size_t new_end = 0;
};

// `change` applied to `text`: positions past a line's end stand for its end,
// an end before its start for the start. Only the lines up to the change's
// end are looked at, from `mark` when the change starts on its line or below;
// `mark` is then moved to the change's first line.
ChangedBytes apply_change(std::string& text, TextChange change, PositionEncoding encoding, LineMark* mark = nullptr);

}  // namespace quillmar::lsp
