// An output file that takes the place of its name only when it is whole.
// The bytes go into a new temporary file in the same folder as the final
// file (the folder of a link's target, so that the link stays a link), which
// has no name at all where the file system allows it; commit makes it
// durable and puts it in place. Until then, and whenever the work fails or is
// interrupted, the file of that name stays as it was and the temporary goes.
//
// A file that is replaced keeps its owner, group, permission bits, ACLs and
// extended attributes. Where the temporary cannot be given all of them (the
// run may not give the file away, or a file system refuses an attribute), or
// where the file has more than one name, the temporary, whole and durable, is
// written over the old file itself, so that its inode, links and owner stay.
//
// A name that stands for a device, a FIFO or a socket is no file to replace:
// the bytes are written to it as they come, and nothing takes its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/buffered_writer.h"
#include "files/file_identity.h"
#include "files/sync_group.h"
#include "platform/file_handle.h"
#include "text/text_sink.h"

namespace quillmar {

class ReplacementFile : public TextSink {
 public:
  // `path` is the final name, as the file system is to be given it. With a
  // `sync_group`, commit makes the file durable through it, in a batch with
  // the files of other threads, rather than with an fsync of its own.
  explicit ReplacementFile(const std::string& path, SyncGroup* sync_group = nullptr);
  ~ReplacementFile() override;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Buffered: nobody sees the file before commit.
  void write(std::string_view bytes) override;
  // Writes what is buffered, gives the file what the one it replaces carries
  // (a new one the permission bits of the process's file creation mask),
  // syncs it and puts it in place. With `read_as`, the file at the final name
  // must still be the one that was read, untouched since; if it is not,
  // commit fails with code 91 and leaves it.
  void commit(const std::optional<FileStamp>& read_as = std::nullopt);
  // What commit does first, needing no sync: the bytes written out and the
  // file given what the old one carries. With a sync group, the commit that
  // follows, perhaps on another thread, pays only its share of one flush of
  // the file system for all the files prepared before it began.
  void prepare_commit();

  // The name stands for a device, a FIFO or a socket, which is written to
  // as the bytes come, and may keep a write waiting.
  bool writes_through() const { return direct_; }
  // The file that is replaced: the final name, or the target of its link.
  const std::string& target() const { return target_; }
  // After a commit that failed while writing over the old file: the name of
  // the temporary that holds the whole new text, which is kept; else empty.
  const std::string& kept_temporary() const { return kept_; }

 private:
  // Gives the temporary the owner, group, bits and attributes of the old
  // file; false when it cannot carry all of them.
  bool take_what_the_old_file_carries(const FileStamp& old);
  // A name in the folder for the unnamed temporary.
  void name_temporary();
  void rename_into_place();
  // The temporary's bytes on the disk: 0, or the error number.
  int make_durable();
  void write_over_old_file(const FileStamp& old);

  SyncGroup* sync_group_ = nullptr;
  std::string target_;
  std::string folder_;            // of the target, ending in '/', or empty
  std::optional<FileStamp> old_;  // the file replaced, as it was at the start
  std::string temporary_;         // the temporary's name, while it has one
  bool unnamed_ = false;          // made without a name, which commit gives it
  FileDescriptor fd_;
  unsigned mode_ = 0;
  bool committed_ = false;
  std::string kept_;
  std::size_t unsent_ = 0;  // bytes taken since the disk was last asked to start writing
  bool prepared_ = false;
  bool carried_ = false;                  // the new file carries all that the old one did
  std::optional<std::uint64_t> device_;   // of the temporary, once looked at
  std::optional<std::uint64_t> ticket_;   // of the sync group, once prepared
  std::optional<BufferedWriter> writer_;  // onto the temporary file
  bool direct_ = false;                   // the target is no regular file: written itself, never replaced
};

}  // namespace quillmar
