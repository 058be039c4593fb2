// Numbered failures. Every primitive that fails raises a Failure carrying its
// code; the run's single trap turns the code into a message.
#pragma once

#include <exception>
#include <string>

namespace quillmar {

namespace failure_code {
inline constexpr int argument_out_of_range = 5;
inline constexpr int out_of_memory = 14;
inline constexpr int text_too_long = 15;
inline constexpr int file_system_failure = 51;
inline constexpr int file_not_found = 53;
inline constexpr int bad_file_mode = 54;
inline constexpr int file_already_open = 55;
inline constexpr int device_failure = 57;
// The output name reaches the input file itself: refused before the output is touched.
inline constexpr int output_is_input = 58;
inline constexpr int disk_full = 61;
inline constexpr int input_past_end = 62;
inline constexpr int bad_file_name = 64;
inline constexpr int too_many_files = 67;
inline constexpr int write_protected = 70;
inline constexpr int drive_not_ready = 71;
inline constexpr int disk_error = 72;
inline constexpr int access_denied = 75;
inline constexpr int path_not_found = 76;
}  // namespace failure_code

class Failure : public std::exception {
 public:
  // `system_error` is the errno of the system call that failed, 0 when the
  // failure has no such cause.
  explicit Failure(int error_code, int system_error = 0) noexcept
      : error_code_(error_code), system_error_(system_error) {}
  int error_code() const noexcept { return error_code_; }
  int system_error() const noexcept { return system_error_; }
  const char* what() const noexcept override { return "quillmar failure"; }

 private:
  int error_code_;
  int system_error_;
};

// Inline, so that the failure starts its way from the frame that raised it.
[[noreturn]] inline void fail(int error_code) { throw Failure(error_code); }

// The code of a failed system call, from its errno. `mode` tells the few
// cases where opening for reading and for writing differ.
enum class OpenMode { reading, writing };
int code_from_errno(int error_number, OpenMode mode);

// The text of a failure in the dialogue, after "An Error Has Occurred : ":
// words for the codes that have them, the number text for every other.
std::string error_text(int error_code);

// Raises the failure of a system call that set `error_number`, keeping the
// number so that a message can give the system's own words too.
[[noreturn]] inline void fail_from_errno(int error_number, OpenMode mode) {
  throw Failure(code_from_errno(error_number, mode), error_number);
}

}  // namespace quillmar
