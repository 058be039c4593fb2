// Numbered failures. Every primitive that fails raises a Failure carrying its
// code; the run's single trap turns the code into a message.
#pragma once

#include <exception>

namespace quillmar {

enum class FailureCode {
  argument_out_of_range = 5,
  out_of_memory = 14,
  text_too_long = 15,
  file_system_failure = 51,
  file_not_found = 53,
  bad_file_mode = 54,
  file_already_open = 55,
  device_failure = 57,
  // The output name reaches the input file itself: refused before the output is touched.
  output_is_input = 58,
  disk_full = 61,
  input_past_end = 62,
  bad_file_name = 64,
  too_many_files = 67,
  write_protected = 70,
  drive_not_ready = 71,
  disk_error = 72,
  access_denied = 75,
  path_not_found = 76,
  // Refusals of the command line's in-place modes, which never reach the
  // dialogue: each leaves the file as it was.
  file_read_only = 90,
  changed_while_laid_out = 91,
  text_after_end_mark = 92,  // the classic reader would end the text early
  line_over_limit = 93,      // the classic reader would cut a line in two
};

class Failure : public std::exception {
 public:
  // `system_error` is the errno of the system call that failed, 0 when the
  // failure has no such cause.
  explicit Failure(FailureCode code, int system_error = 0) noexcept : code_(code), system_error_(system_error) {}
  FailureCode code() const noexcept { return code_; }
  // The code's number, as messages show it.
  int error_code() const noexcept { return static_cast<int>(code_); }
  int system_error() const noexcept { return system_error_; }
  const char* what() const noexcept override { return "quillmar failure"; }

 private:
  FailureCode code_;
  int system_error_;
};

// Inline, so that the failure starts its way from the frame that raised it.
[[noreturn]] inline void fail(FailureCode code) { throw Failure(code); }

// The code of a failed system call, from its errno. `mode` tells the few
// cases where opening for reading and for writing differ.
enum class OpenMode { reading, writing };
FailureCode code_from_errno(int error_number, OpenMode mode);

// Raises the failure of a system call that set `error_number`, keeping the
// number so that a message can give the system's own words too.
[[noreturn]] inline void fail_from_errno(int error_number, OpenMode mode) {
  throw Failure(code_from_errno(error_number, mode), error_number);
}

}  // namespace quillmar
