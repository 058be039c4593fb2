// The reader over arbitrary bytes: every line that InputFile delivers must be
// the line that the reading rules give for those bytes, and the reading ends.
//
// An input that starts with byte 255 stands for a file whose first line opens
// with a run of up to 32767 "x" (32767 less the next byte), so that the rest
// of the input lands right at the cut of an over-long line.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "failure/failure.h"
#include "files/text_file.h"
#include "platform/file_handle.h"
#include "text/text.h"

namespace {

using quillmar::text_limit;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "read_lines_fuzzer: %s\n", what);
  std::abort();
}

// The lines of `bytes` by the rules, straight from their wording: a physical
// line runs to a carriage return that does not follow a stored line feed (the
// line feeds after it skipped), to a line feed that no carriage return
// follows, or to the end of the data; byte 26 ends the data. A physical line
// longer than the text limit comes out in pieces of the limit, as if never cut.
std::vector<std::string> lines_by_rule(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::string content;
    while (i < bytes.size()) {
      const char c = bytes[i];
      if (c == '\r' && (content.empty() || content.back() != '\n')) {
        ++i;
        while (i < bytes.size() && bytes[i] == '\n') ++i;
        break;
      }
      if (c == '\n' && (i + 1 == bytes.size() || bytes[i + 1] != '\r')) {
        ++i;
        break;
      }
      content.push_back(c);
      ++i;
    }
    if (content.empty()) lines.emplace_back();
    for (std::size_t at = 0; at < content.size(); at += text_limit) {
      lines.push_back(content.substr(at, text_limit));
    }
  }
  return lines;
}

std::string file_bytes(const std::uint8_t* data, std::size_t size) {
  if (size >= 2 && data[0] == 0xff) {
    std::string bytes(text_limit - data[1], 'x');
    bytes.append(reinterpret_cast<const char*>(data) + 2, size - 2);
    return bytes;
  }
  return std::string(reinterpret_cast<const char*>(data), size);
}

quillmar::FileDescriptor file_holding(std::string_view bytes) {
  quillmar::FileDescriptor fd(::memfd_create("read_lines_fuzzer", MFD_CLOEXEC));
  if (!fd.is_open()) fault("memfd_create failed");
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t put = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (put <= 0) fault("write to memfd failed");
    done += static_cast<std::size_t>(put);
  }
  if (::lseek(fd.get(), 0, SEEK_SET) != 0) fault("lseek failed");
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = file_bytes(data, size);
  const std::vector<std::string> expected = lines_by_rule(bytes);

  quillmar::InputFile input(file_holding(bytes));
  quillmar::LineBuffer line;
  std::size_t count = 0;
  while (!input.at_end()) {
    // Every read takes at least one byte, so more lines than the rule gives
    // means the reading does not end.
    if (count == expected.size()) fault("more lines than the rules give: the reading does not end");
    input.read_line(line);
    if (line.size() > text_limit) fault("line longer than the text limit");
    if (line.view().find('\x1a') != std::string::npos) fault("end-of-text byte delivered in a line");
    if (line.view() != expected[count]) fault("line differs from the reading rules");
    ++count;
  }
  if (count != expected.size()) fault("fewer lines than the rules give");

  // The end stays the end, and a read there fails with code 62.
  if (!input.at_end()) fault("at_end went back to false");
  try {
    input.read_line(line);
    fault("read past the end did not fail");
  } catch (const quillmar::Failure& failure) {
    if (failure.code() != quillmar::FailureCode::input_past_end) fault("read past the end: wrong code");
  }
  return 0;
}
