/*
 * Keeps up to two files open by number, each slot holding either an input or an output. Opening
 * claims an empty slot, and reads and writes then reach the file through input() or output(),
 * which fail when the slot is not open in that direction. Closing empties the slot, so its number
 * can be used again.
 */
#include "files/file_table.h"

#include <cerrno>
#include <string>

#include "failure/failure.h"
#include "files/file_identity.h"
#include "files/file_name.h"
#include "files/open_file.h"
#include "platform/file_io.h"
#include "platform/file_system.h"

namespace quillmar {

FileTable::Slot& FileTable::slot(int file_number) {
  if (file_number < 1 || file_number > max_file_number) fail(FailureCode::argument_out_of_range);
  return slots_[static_cast<std::size_t>(file_number - 1)];
}

// The number is checked first, then whether it is in use, then the name, which decides the failure
// reported when several apply.
FileTable::Slot& FileTable::free_slot(int file_number, std::string_view name) {
  Slot& s = slot(file_number);
  if (s.input || s.output) fail(FailureCode::file_already_open);
  if (name.empty()) fail(FailureCode::bad_file_name);
  return s;
}

void FileTable::open_for_reading(int file_number, std::string_view name) {
  Slot& s = free_slot(file_number, name);
  // The open finishes before the slot is filled, so a failure leaves the number free.
  s.input.emplace(quillmar::open_for_reading(resolve_file_name(name.substr(0, file_name_limit))));
}

// Compares identities rather than names, so another spelling or a link to an open input is caught
// too. An empty identity, as for an output that does not exist yet, matches nothing.
void FileTable::refuse_if_open_for_reading(const std::optional<FileIdentity>& file) {
  for (Slot& other : slots_) {
    if (other.input && file && identity_of_descriptor(other.input->fd()) == file) {
      fail(FailureCode::output_is_input);
    }
  }
}

void FileTable::open_for_writing(int file_number, std::string_view name) {
  Slot& s = free_slot(file_number, name);
  const std::string path = resolve_file_name(name.substr(0, file_name_limit));
  // Asked before the open, which could otherwise create or touch the file first.
  refuse_if_open_for_reading(identity_of_path(path));
  // Opened without truncation, so the same-file test can be made again on
  // what was really opened before anything is emptied.
  const platform::OpenResult opened = open_waiting(path, platform::OpenPurpose::writing_created);
  // Owned from here on, so that each failure below closes it.
  FileDescriptor fd(opened.fd);
  if (!fd.is_open()) fail_open(opened.error, path, OpenMode::writing);
  refuse_if_open_for_reading(identity_of_descriptor(fd.get()));
  const platform::StatusResult info = platform::status_of_descriptor(fd.get());
  if (info.error != 0) fail_from_errno(info.error, OpenMode::writing);
  // Only a regular file has old contents to empty; a device or FIFO is written as it is.
  if (info.status.kind == platform::FileKind::regular) {
    if (const int error = platform::truncate_file(fd.get(), 0); error != 0) fail_from_errno(error, OpenMode::writing);
  }
  s.output.emplace(std::move(fd));
}

InputFile& FileTable::input(int file_number) {
  Slot& s = slot(file_number);
  if (!s.input) fail(FailureCode::bad_file_mode);
  return *s.input;
}

OutputFile& FileTable::output(int file_number) {
  Slot& s = slot(file_number);
  if (!s.output) fail(FailureCode::bad_file_mode);
  return *s.output;
}

// A number out of range, such as 3, is simply not open, where slot() would fail; close_file relies
// on this to ignore it.
bool FileTable::is_open(int file_number) const {
  if (file_number < 1 || file_number > max_file_number) return false;
  const Slot& s = slots_[static_cast<std::size_t>(file_number - 1)];
  return s.input.has_value() || s.output.has_value();
}

bool FileTable::at_end(int file_number) { return input(file_number).at_end(); }

void FileTable::read_line(int file_number, LineBuffer& line) { input(file_number).read_line(line); }

void FileTable::write_line(int file_number, std::string_view text) {
  OutputFile& file = output(file_number);
  file.write(text);
  file.write("\r\n");
}

void FileTable::close_file(int file_number) {
  if (!is_open(file_number)) return;
  Slot& s = slot(file_number);
  FileDescriptor& fd = s.input ? s.input->descriptor() : s.output->descriptor();
  // Taken out of its owner, so that resetting the slot does not close it and the result of the
  // close can be seen. The slot is empty before that result is known, so even a failed close frees
  // the number.
  int raw = fd.release();
  s.input.reset();
  s.output.reset();
  const int error = platform::close_descriptor(raw);
  if (error != 0 && error != EINTR) fail_from_errno(error, OpenMode::writing);
}

void FileTable::end_program() noexcept {
  for (Slot& s : slots_) {
    s.input.reset();
    s.output.reset();
  }
}

}  // namespace quillmar
