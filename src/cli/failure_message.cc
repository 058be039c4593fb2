/*
 * Builds the text shown for a failure and makes file names printable; the two public functions
 * share no state. A failure's text comes from the fixed table here, or from error_text for a code
 * the table lacks, and the system's reason follows in brackets when there is one.
 */
#include "cli/failure_message.h"

#include <cstring>

#include "files/error_text.h"

namespace quillmar {

namespace {

// The words for the codes that the dialogue shows as a number: the usual
// names of these BASIC errors.
std::string_view words_of(FailureCode code) {
  using enum FailureCode;
  switch (code) {
    case argument_out_of_range: return "Illegal Function Call";
    case out_of_memory: return "Out Of Memory";
    case text_too_long: return "String Too Long";
    case file_system_failure: return "File System Error";
    case bad_file_mode: return "Bad File Mode";
    case file_already_open: return "File Already Open";
    case device_failure: return "Device I/O Error";
    case input_past_end: return "Input Past End Of File";
    case bad_file_name: return "Bad File Name";
    case too_many_files: return "Too Many Files";
    case access_denied: return "Path/File Access Error";
    case file_read_only: return "read-only";
    case changed_while_laid_out: return "changed while laid out";
    case text_after_end_mark: return "holds a byte 26 before its end; the classic layout would drop what follows";
    case line_over_limit: return "holds a line over 32767 bytes; the classic layout would split it";
    // The empty view is the signal on which failure_message falls back to error_text.
    default: return {};
  }
}

}  // namespace

std::string failure_message(const Failure& failure) {
  std::string message(words_of(failure.code()));
  if (message.empty()) message = error_text(failure.code());
  // A code with no words of its own still reads as a message.
  if (message.front() == ' ') message.insert(0, "Error");
  if (failure.system_error() != 0) {
    // The text strerror points at may be overwritten by a later call, so it is copied at once.
    message.append(" (").append(std::strerror(failure.system_error())).append(")");
  }
  return message;
}

std::string printable_name(std::string_view name) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(name.size());
  for (const char c : name) {
    // Where plain char is signed, a UTF-8 byte such as 0xC3 would be negative, fail the test for
    // 32 and be escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      shown.push_back(c);
      continue;
    }
    shown.push_back('\\');
    switch (byte) {
      case '\n': shown.push_back('n'); break;
      case '\t': shown.push_back('t'); break;
      case '\r': shown.push_back('r'); break;
      default:
        shown.push_back('x');
        // High half first, always two digits: byte 27 gives 1 and 11, shown as \x1b.
        shown.push_back(hex[byte >> 4]);
        shown.push_back(hex[byte & 15]);
    }
  }
  return shown;
}

}  // namespace quillmar
