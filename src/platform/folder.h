// A folder open for listing, its entries reached through its descriptor and
// never through its path, so that a tree deeper than the longest path the
// system takes can still be walked.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace quillmar::platform {

// The length in bytes from which the system refuses a path it is given.
extern const std::size_t path_length_limit;

// One entry of a listing: its name, and its kind where the file system tells
// it with the name (nothing where it does not, or where it is none of the
// kinds FileKind names apart from `other`).
struct FolderEntry {
  std::string_view name;
  std::optional<FileKind> kind;
};

// What the status of an entry tells of its kind, or an error number.
struct EntryKindResult {
  FileKind kind = FileKind::other;
  int error = 0;
};

class Folder {
 public:
  Folder() = default;
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // Each open returns 0, or the error number. Opens the folder at `path`,
  // from the working folder; `path` may be a link.
  int open(const std::string& path);
  // Opens the folder `name` in `parent`, never through a link.
  int open_entry(const Folder& parent, const std::string& name);

  // Calls `visit` with each entry, "." and ".." among them, in the order the
  // file system gives them; 0 when the whole listing was read, else the
  // error number.
  int list(const std::function<void(const FolderEntry&)>& visit);

  // The kind of the entry `name` itself, a link as a link.
  EntryKindResult kind_of_entry(const std::string& name) const;

 private:
  int open_at(int parent_fd, const std::string& name, int flags);
  int fd() const;

  void* stream_ = nullptr;  // the system's folder stream
};

}  // namespace quillmar::platform
