// The structure diagnostics of one open document, kept up to date as it
// changes at the cost of the lines around each change rather than of the
// whole document. A full layout keeps the layout's state every few thousand
// bytes; after a change the layout goes on from the last state kept before
// it, and stops at the first kept state after it that it reaches again: from
// there on the old diagnostics hold, their lines moved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "modern/diagnostic.h"
#include "modern/layout_checkpoint.h"

namespace quillmar::lsp {

class DocumentDiagnostics {
 public:
  // Bytes between the states kept (cut at the next line's start).
  static constexpr std::size_t checkpoint_bytes = 32 * 1024;

  // A new text: everything is laid out again.
  void reset();
  // Bytes [begin, old_end) of the text were replaced by [begin, new_end).
  void changed(std::size_t begin, std::size_t old_end, std::size_t new_end);
  // The diagnostics of `text`, which is the text as changed, in line order.
  std::vector<Diagnostic> diagnostics(std::string_view text);

 private:
  struct Kept {
    std::size_t offset;  // where the next line starts
    std::size_t found;   // how many diagnostics were found before it
    LayoutCheckpoint state;
  };
  void update(std::string_view text);

  std::vector<Kept> kept_;
  std::vector<Diagnostic> found_;  // as the layout found them
  bool whole_ = true;              // nothing kept holds: lay out from the top
  bool dirty_ = false;
  std::size_t begin_ = 0;    // the changed bytes, in the text as it is now
  std::size_t old_end_ = 0;  // their end in the text last laid out
  std::size_t new_end_ = 0;  // their end now
};

}  // namespace quillmar::lsp
