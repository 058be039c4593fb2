// The output of a modern layout on its way to the front end's sink. A block
// found left open takes its step off lines written long before, so the
// output cannot go on as it comes; but everything before the layout's
// settled point (ModernLayout::settled_output) is final, and most programs
// reach such a point every few lines. So the output is held in a buffer
// that stays within the processor's cache, and passes on, rewritten where a
// block was left open, at each settled point; only a stretch longer than the
// buffer with a block open all along waits in a spool file, as a whole file
// did before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/spool_file.h"
#include "modern/left_open_blocks.h"
#include "modern/modern_layout.h"
#include "modern/modern_options.h"
#include "text/text_sink.h"

namespace quillmar {

class HeldOutput final : public TextSink {
 public:
  // At most this many bytes are held in memory.
  static constexpr std::size_t default_limit = std::size_t{1} << 19;

  HeldOutput(const ModernOptions& options, TextSink& output, std::size_t limit = default_limit);

  void write(std::string_view bytes) override;
  // The bytes before the layout's settled point are final: they go on, with
  // the steps of the blocks it found left open taken off, and the layout
  // forgets those blocks. After finish, every byte written goes on.
  void pass_on(ModernLayout& layout);

 private:
  void pass_on(std::int64_t settled, const LeftOpenBlocks& left_open);
  // The held bytes from base_ to `end`, rewritten by the ranges that begin
  // before `end`, to the sink.
  void rewrite_to(std::int64_t end, std::string_view bytes, const LeftOpenBlocks& left_open);

  const ModernOptions& options_;
  TextSink& output_;
  std::size_t limit_;
  std::string held_;
  std::optional<SpoolFile> spool_;  // made at the first stretch longer than the limit, then kept
  bool spooling_ = false;           // the held bytes are in the spool
  std::int64_t base_ = 0;           // output offset of the first byte held
  std::int64_t written_ = 0;        // output offset after the last byte written
  std::size_t next_range_ = 0;      // the ranges of the blocks left open passed on and not yet forgotten
};

}  // namespace quillmar
