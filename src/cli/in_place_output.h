// The layout of a file compared with the file itself as it comes out, for
// --check and --write: only a file whose layout differs from its bytes is
// replaced, so an unchanged file keeps its modification time, and nothing is
// held but the piece being compared (or the input, when the front end read a
// small one whole).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_identity.h"
#include "files/replacement_file.h"
#include "platform/file_handle.h"
#include "text/text_sink.h"

namespace quillmar {

class InPlaceOutput : public TextSink {
 public:
  // `input_fd` is read with pread, so the reader of the layout, at its own
  // offset on the same file, is not disturbed. With an empty `path` nothing
  // is written; otherwise a difference makes a replacement of `path`.
  // `input_owner`, when given, is closed once the input is read through and
  // before the replacement takes its place where the system replaces no
  // file that is still open (Windows). With `input_bytes`, the whole input
  // as read once already (which must outlive this output), the layout is
  // compared with those bytes and the file is not read again; `read_as`,
  // when given, is the input's stamp taken when it was opened.
  InPlaceOutput(int input_fd, std::string path, FileDescriptor* input_owner = nullptr, SyncGroup* sync_group = nullptr,
                std::optional<std::string_view> input_bytes = std::nullopt,
                std::optional<FileStamp> read_as = std::nullopt);

  void write(std::string_view bytes) override;
  // The end of the output: true when it differs from the input, which is
  // then replaced (when a path was given). The input must still be the file
  // at the path, untouched since it was opened, or it is left as it is.
  bool finish();
  // The same, up to the commit of a replacement, which waits for commit:
  // made later, with other files, so that one flush of the file system
  // makes them all durable. Only where an open file can be replaced (the
  // input may be closed by then).
  bool finish_before_commit();
  bool commit_pending() const { return replacement_.has_value(); }
  void commit();
  // After a failed finish: a temporary that holds the whole new text, kept
  // because the old file may be half overwritten; else empty.
  std::string kept_temporary() const;

 private:
  // Whether the input holds `bytes` at the compared offset.
  bool input_holds(std::string_view bytes);
  // The first difference: a replacement starts with the input up to it.
  void begin_replacement();
  void finish_comparing();
  std::size_t read_input(std::int64_t offset, std::size_t size);

  int input_fd_;
  FileDescriptor* input_owner_;
  std::string path_;
  std::int64_t matched_ = 0;  // bytes of the input equal to the output so far
  bool differs_ = false;
  std::optional<FileStamp> read_as_;  // the input when it was opened
  SyncGroup* sync_group_;
  std::optional<std::string_view> input_bytes_;  // the whole input, when it was read into memory
  std::optional<ReplacementFile> replacement_;
  std::string scratch_;
};

}  // namespace quillmar
