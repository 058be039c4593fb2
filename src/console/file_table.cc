/*
 * Keeps a run's files under numbers from 1 to max_file_number, each slot holding an input, an
 * output or neither. An open call checks the slot and the name, opens and examines the descriptor,
 * and fills the slot as its last step, so a failure on the way leaves it empty. Reading and
 * writing fetch the file from its slot and fail with bad_file_mode when it is not open in that
 * direction.
 */
#include "console/file_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/failure.h"
#include "console/file_name.h"
#include "console/signals.h"

namespace quillmar {

namespace {

bool is_directory(const std::string& path) {
  struct stat info;
  return ::stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string directory_of(const std::string& path) {
  // "notes" gives ".", "/notes" gives "/" and "a/b/notes" gives "a/b".
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Opening a FIFO waits for its other end; Ctrl-C ends the wait, any other
// signal only interrupts it.
int open_file(const std::string& path, int flags) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
    throw_if_interrupted();
  }
}

int code_for_failed_open(int error_number, const std::string& path, OpenMode mode) {
  // ENOENT does not tell a missing file from a missing directory, so for reading the directory is
  // looked up: "data/in.txt" gives path_not_found when "data" is no directory.
  if (error_number == ENOENT && mode == OpenMode::reading && !is_directory(directory_of(path))) {
    return failure_code::path_not_found;
  }
  return code_from_errno(error_number, mode);
}

}  // namespace

FileTable::Slot& FileTable::slot(int file_number) {
  if (file_number < 1 || file_number > max_file_number) fail(failure_code::argument_out_of_range);
  return slots_[static_cast<std::size_t>(file_number - 1)];
}

FileTable::Slot& FileTable::free_slot(int file_number, std::string_view name) {
  Slot& s = slot(file_number);
  if (s.input || s.output) fail(failure_code::file_already_open);
  if (name.empty()) fail(failure_code::bad_file_name);
  return s;
}

void FileTable::open_for_reading(int file_number, std::string_view name) {
  Slot& s = free_slot(file_number, name);
  const std::string path = resolve_file_name(name);
  FileDescriptor fd(open_file(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd.is_open()) fail(code_for_failed_open(errno, path, OpenMode::reading));
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) fail(code_from_errno(errno, OpenMode::reading));
  if (S_ISDIR(info.st_mode)) fail(failure_code::access_denied);
  // Building the InputFile already reads its first block, so a read error shows up here and not at
  // the first read_line.
  s.input.emplace(std::move(fd));
}

// Compares device and inode rather than names, so a link or another spelling of the path is still
// recognised as the same file.
void FileTable::refuse_if_open_for_reading(dev_t device, ino_t inode) {
  for (Slot& other : slots_) {
    if (!other.input) continue;
    struct stat info;
    if (::fstat(other.input->fd(), &info) == 0 && info.st_dev == device && info.st_ino == inode) {
      fail(failure_code::output_is_input);
    }
  }
}

void FileTable::open_for_writing(int file_number, std::string_view name) {
  Slot& s = free_slot(file_number, name);
  const std::string path = resolve_file_name(name);
  struct stat info;
  // Tested before the open as well, so a write-protected input is reported as output_is_input and
  // not as a failed open.
  if (::stat(path.c_str(), &info) == 0) refuse_if_open_for_reading(info.st_dev, info.st_ino);
  // Opened without truncation, so the same-file test can be made again on
  // what was really opened before anything is emptied.
  FileDescriptor fd(open_file(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY));
  if (!fd.is_open()) fail(code_for_failed_open(errno, path, OpenMode::writing));
  if (::fstat(fd.get(), &info) != 0) fail(code_from_errno(errno, OpenMode::writing));
  refuse_if_open_for_reading(info.st_dev, info.st_ino);
  // Pipes and terminals cannot be truncated, so they skip this step instead of failing on it.
  if (S_ISREG(info.st_mode) && ::ftruncate(fd.get(), 0) != 0) {
    fail(code_from_errno(errno, OpenMode::writing));
  }
  s.output.emplace(std::move(fd));
}

InputFile& FileTable::input(int file_number) {
  Slot& s = slot(file_number);
  if (!s.input) fail(failure_code::bad_file_mode);
  return *s.input;
}

OutputFile& FileTable::output(int file_number) {
  Slot& s = slot(file_number);
  if (!s.output) fail(failure_code::bad_file_mode);
  return *s.output;
}

bool FileTable::is_open(int file_number) const {
  // A number out of range counts as not open, which makes close_file ignore it where slot() would
  // fail.
  if (file_number < 1 || file_number > max_file_number) return false;
  const Slot& s = slots_[static_cast<std::size_t>(file_number - 1)];
  return s.input.has_value() || s.output.has_value();
}

bool FileTable::at_end(int file_number) { return input(file_number).at_end(); }

void FileTable::read_line(int file_number, LineBuffer& line) { input(file_number).read_line(line); }

void FileTable::write_line(int file_number, std::string_view text) { output(file_number).write_line(text); }

void FileTable::close_file(int file_number) {
  if (!is_open(file_number)) return;
  Slot& s = slot(file_number);
  FileDescriptor& fd = s.input ? s.input->descriptor() : s.output->descriptor();
  // Taken from its owner so that the result of the close can be seen here; the slot is emptied
  // first, so the number is free again even when the close fails.
  int raw = fd.release();
  s.input.reset();
  s.output.reset();
  // An interrupted close is not repeated: on Linux the descriptor is already gone by then.
  if (::close(raw) != 0 && errno != EINTR) fail(code_from_errno(errno, OpenMode::writing));
}

void FileTable::end_program() noexcept {
  for (Slot& s : slots_) {
    s.input.reset();
    s.output.reset();
  }
}

}  // namespace quillmar
