// The files of the file system by their names: opening, looking at, naming
// and removing them. Each call is one system call (or the few that make up one
// operation), with the system's error number in place of an exception.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_handle.h"

namespace quillmar::platform {

// The ways the program opens a file by name.
enum class OpenPurpose {
  reading,               // an existing file, read only
  reading_regular_only,  // the same, not through a link and without waiting for a FIFO's other end
  writing_created,       // written, created when missing (permission bits 0666 less the creation mask)
  writing_existing,      // an existing file, written, not through a link
  reading_nonblocking,   // an existing file, read only, links followed, without waiting for a FIFO's other end
  writing_new_private,   // a new file, refused when the name is taken, written (permission bits 0600)
};

// One open; an interrupted one is not repeated here.
OpenResult open_file(const std::string& path, OpenPurpose purpose);

// A new file with no name in `folder`, to be written and read; an error number
// when the file system cannot make one.
OpenResult open_unnamed_temporary(const std::string& folder);
// A new file whose name is `name_template` with its last six X changed into
// letters that make a name no file has; the name is written into it.
OpenResult make_named_temporary(std::string& name_template);
// Gives the file open on `fd`, which has no name, the name `name`. 0, or the error number.
int link_descriptor(int fd, const std::string& name);

enum class FileKind { regular, directory, link, other };

struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  bool operator==(const FileTime&) const = default;
};

// The fields of a file's status that the program looks at.
struct FileStatus {
  FileKind kind = FileKind::other;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  unsigned mode = 0;  // the permission bits, 07777
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint64_t links = 0;
  std::int64_t size = 0;
  FileTime modified;
  FileTime changed;
};

// The status, or an error number and no status.
struct StatusResult {
  FileStatus status;
  int error = 0;
};

StatusResult status_of_descriptor(int fd);
// Links followed.
StatusResult status_of_path(const std::string& path);
// A link itself, not what it reaches.
StatusResult status_of_link(const std::string& path);

// What the link `path` holds, as it holds it, or the error number.
struct LinkResult {
  std::string target;
  int error = 0;
};
LinkResult read_link(const std::string& path);

// Whether a file may be renamed over while the program still has it open:
// POSIX renames over any file, Windows over none that is open.
#ifdef _WIN32
inline constexpr bool open_files_can_be_replaced = false;
#else
inline constexpr bool open_files_can_be_replaced = true;
#endif

// Each returns 0, or the error number.
int rename_file(const std::string& from, const std::string& to);
int change_owner(int fd, std::uint32_t owner, std::uint32_t group);
int change_mode(int fd, unsigned mode);

// Removes the name `path`. Async-signal-safe, for a handler that ends the program.
void remove_name(const char* path) noexcept;

// The process's file creation mask, left as it is.
unsigned file_creation_mask();

// The number of this process.
std::uint64_t process_id();

// Calls `visit` with the name of each entry of `folder` ("" for the current
// one), in the order the file system gives them, until it returns false.
// False when the folder cannot be read.
bool list_folder(const std::string& folder, const std::function<bool(std::string_view)>& visit);

// The folder for the program's temporary files: TMPDIR, or /tmp, on POSIX;
// the user's temporary folder (TMP, TEMP) on Windows.
std::string temporary_folder();

// A new folder, only the owner's, whose name is `name_template` with its last
// six X changed into letters that make a name no file has; the name is
// written into it. 0, or the error number.
int make_temporary_folder(std::string& name_template);

}  // namespace quillmar::platform
