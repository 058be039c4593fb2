// An output file that takes the place of its name only when it is whole.
// The lines go into a new temporary file in the same folder as the final
// file (the folder of a link's target, so that the link stays a link); commit
// makes it durable and renames it over the final name in one step. Until
// then, and whenever the work fails or is interrupted, the file of that name
// stays as it was, and the temporary is removed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "files/buffered_writer.h"
#include "files/file_descriptor.h"
#include "files/line_sink.h"

namespace quillmar {

class ReplacementFile : public LineSink {
 public:
  // `path` is the final name, as the file system is to be given it.
  explicit ReplacementFile(const std::string& path);
  ~ReplacementFile() override;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Buffered: nobody sees the file before commit.
  void write_line(std::string_view text) override;
  // The bytes as they are, with no line end added.
  void write(std::string_view bytes);
  // Writes what is buffered, gives the file the permission bits of the one it
  // replaces (a new one those of the process's file creation mask), syncs it
  // and renames it over the final name.
  void commit();

  // The file that is replaced: the final name, or the target of its link.
  const std::string& target() const { return target_; }

 private:
  std::string target_;
  std::string temporary_;
  FileDescriptor fd_;
  unsigned mode_ = 0;
  bool committed_ = false;
  std::size_t unsent_ = 0;  // bytes taken since the disk was last asked to start writing
  std::optional<BufferedWriter> writer_;  // onto the temporary file
};

}  // namespace quillmar
