/*
 * Gathers text through append and hands it back in order through write_to, which leaves the object
 * empty for reuse. Bytes collect in held_; once they exceed the bound, all of them move to the end
 * of the temporary file, so the file's part always precedes held_. The count in spilled_ tells
 * write_to how far to read.
 */
#include "cli/spilled_text.h"

#include <memory>

#include "failure/failure.h"
#include "files/text_file.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace quillmar {

namespace {

constexpr std::size_t piece_size = 1 << 16;

// A file of no name, gone when closed, even if the program is killed.
FileDescriptor unnamed_temporary_file() {
  const std::string folder = platform::temporary_folder();
  const platform::OpenResult unnamed = platform::open_unnamed_temporary(folder);
  if (unnamed.fd >= 0) return FileDescriptor(unnamed.fd);
  // A file system without unnamed files: a named one, unlinked at once.
  std::string path = platform::joined_path(folder, "quillmar-diff-XXXXXX");
  const platform::OpenResult named = platform::make_named_temporary(path);
  if (named.fd < 0) fail_from_errno(named.error, OpenMode::writing);
  FileDescriptor file(named.fd);
  platform::remove_name(path.c_str());
  return file;
}

}  // namespace

SpilledText::SpilledText(std::size_t memory_bound) : memory_bound_(memory_bound) {}

void SpilledText::append(std::string_view bytes) {
  held_.append(bytes);
  // Checked after appending: with a bound of 10, 8 bytes held and 5 more spill all 13.
  if (held_.size() > memory_bound_) spill();
}

void SpilledText::spill() {
  if (!file_.is_open()) file_ = unnamed_temporary_file();
  write_fully(file_.get(), held_.data(), held_.size());
  spilled_ += static_cast<std::int64_t>(held_.size());
  held_.clear();
}

void SpilledText::write_to(TextSink &output) {
  if (spilled_ > 0) {
    const auto piece = std::make_unique_for_overwrite<char[]>(piece_size);
    for (std::int64_t offset = 0; offset < spilled_;) {
      const std::size_t got = read_some_at(file_.get(), piece.get(), piece_size, offset);
      if (got == 0) throw Failure(FailureCode::input_past_end);
      output.write({piece.get(), got});
      offset += static_cast<std::int64_t>(got);
    }
    // The file is kept for the next hunk, emptied.
    int error = platform::truncate_file(file_.get(), 0);
    // Truncating does not move the file offset; left at the old end, it would make the next spill
    // start there, while reading starts at 0.
    if (error == 0) error = platform::move_to_offset(file_.get(), 0);
    if (error != 0) fail_from_errno(error, OpenMode::writing);
    spilled_ = 0;
  }
  output.write(held_);
  held_.clear();
}

}  // namespace quillmar
