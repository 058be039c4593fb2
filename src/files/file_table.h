// The open files of a run, known by number (1 input, 2 output).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "files/file_identity.h"
#include "files/text_file.h"

namespace quillmar {

class FileTable {
 public:
  static constexpr int max_file_number = 2;

  // Opens an existing file; a missing one is never created.
  void open_for_reading(int file_number, std::string_view name);
  // Creates the file, or empties an existing one. A name that reaches a file
  // open for reading is refused before anything is emptied.
  void open_for_writing(int file_number, std::string_view name);

  bool at_end(int file_number);
  void read_line(int file_number, LineBuffer& line);
  // The text and then CR LF, as two writes.
  void write_line(int file_number, std::string_view text);
  // A number that is not open is no failure.
  void close_file(int file_number);
  // Closes every file still open, ignoring failures: the run is ending and
  // goes back to the operating system.
  void end_program() noexcept;

  InputFile& input(int file_number);
  OutputFile& output(int file_number);
  bool is_open(int file_number) const;

 private:
  struct Slot {
    std::optional<InputFile> input;
    std::optional<OutputFile> output;
  };
  Slot& slot(int file_number);
  Slot& free_slot(int file_number, std::string_view name);
  void refuse_if_open_for_reading(const std::optional<FileIdentity>& file);

  std::array<Slot, max_file_number> slots_;
};

}  // namespace quillmar
