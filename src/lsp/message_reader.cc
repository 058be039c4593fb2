/*
 * Cuts a byte source into framed JSON messages. Each call of next() reads one header, takes the
 * body's length from it, then either reads and parses the body or skips it. The steps share
 * buffer_ and position_: bytes before position_ are used up, those after it may already belong to
 * the next message, so every step must advance by exactly what it consumed. A false or -1 from the
 * reading helpers means the stream has ended and is passed up as ReadOutcome::end.
 */
#include "lsp/message_reader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/console.h"
#include "platform/file_io.h"

namespace quillmar::lsp {

namespace {

constexpr std::size_t read_size = 64 * 1024;

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal is given no end for `b`.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// What a header (its lines, each ended by CR LF, and the empty line) says:
// the body's length when it gives one, and what is wrong with it if anything.
struct HeaderReading {
  std::optional<std::size_t> length;
  std::string problem;
};

// Expects a header that ends with its empty line, so each find of CR LF succeeds. A length can
// come back together with a problem, which lets next() skip the body.
HeaderReading read_header_lines(std::string_view header) {
  HeaderReading reading;
  const auto wrong = [&](const char* problem) {
    // The first problem found is the one reported.
    if (reading.problem.empty()) reading.problem = problem;
  };
  while (!header.empty()) {
    const std::size_t end = header.find("\r\n");
    const std::string_view line = header.substr(0, end);
    header.remove_prefix(end + 2);
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      wrong("header line without a colon");
      continue;
    }
    if (!equal_ignoring_case(trim_blanks(line.substr(0, colon)), "Content-Length")) continue;
    const std::string_view value = trim_blanks(line.substr(colon + 1));
    std::size_t parsed = 0;
    const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // The whole value must be digits: "12x" stops early, "-5" does not parse as unsigned, and a
    // number too large for size_t sets `error`.
    if (value.empty() || error != std::errc() || stop != value.data() + value.size()) {
      wrong("Content-Length is not a number");
    } else if (reading.length && *reading.length != parsed) {
      // Repeating the same length is accepted. With 10 and then 20, the 10 is kept and the header
      // counts as wrong.
      wrong("two different Content-Length values");
    } else {
      reading.length = parsed;
    }
  }
  if (!reading.length) wrong("header without Content-Length");
  return reading;
}

}  // namespace

std::size_t FileByteSource::read(char* data, std::size_t size) {
  for (;;) {
    const platform::IoResult got = platform::read_once(fd_, data, size);
    if (got.error == 0) return got.count;
    if (got.error != EINTR) return 0;
  }
}

// The end of the input or a failure counts as ready too, since a read would then return at once.
bool FileByteSource::ready() { return platform::wait_for_input(fd_, 0).state != platform::InputState::nothing_yet; }

std::size_t StringByteSource::read(char* data, std::size_t size) {
  const std::size_t count = std::min(size, bytes_.size() - position_);
  std::memcpy(data, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

bool MessageReader::more_waiting() { return position_ < buffer_.size() || source_.ready(); }

// Appends one read to the buffer, first dropping it if all of it is used up, so it does not grow
// with the stream.
bool MessageReader::fill() {
  if (position_ == buffer_.size()) {
    buffer_.clear();
    position_ = 0;
  }
  const std::size_t old_size = buffer_.size();
  buffer_.resize(old_size + read_size);
  const std::size_t got = source_.read(buffer_.data() + old_size, read_size);
  buffer_.resize(old_size + got);
  return got != 0;
}

int MessageReader::next_byte() {
  if (position_ == buffer_.size() && !fill()) return -1;
  // Without the cast, a byte 0xFF could come out as -1 and pass for the end of the stream.
  return static_cast<unsigned char>(buffer_[position_++]);
}

bool MessageReader::read_header(std::string& header, bool& too_long) {
  header.clear();
  too_long = false;
  // The header ends at the first CR LF CR LF; a stray LF alone never ends it.
  std::size_t matched = 0;
  static constexpr std::string_view end_mark = "\r\n\r\n";
  while (matched < end_mark.size()) {
    const int byte = next_byte();
    if (byte < 0) return false;
    const char c = static_cast<char>(byte);
    if (!too_long) {
      header.push_back(c);
      if (header.size() > header_limit) {
        too_long = true;
        header.clear();
      }
    }
    // After a mismatch a CR may itself begin the mark: in CR CR LF CR LF the second CR sets
    // `matched` back to 1, not 0, and the mark is still found.
    matched = c == end_mark[matched] ? matched + 1 : (c == '\r' ? 1 : 0);
  }
  return true;
}

bool MessageReader::read_body(std::string& body, std::size_t size) {
  body.clear();
  body.reserve(size);
  while (body.size() < size) {
    if (position_ == buffer_.size() && !fill()) return false;
    // Stops at the body's last byte, leaving what follows in the buffer for the next header.
    const std::size_t count = std::min(size - body.size(), buffer_.size() - position_);
    body.append(buffer_, position_, count);
    position_ += count;
  }
  return true;
}

bool MessageReader::skip(std::size_t size) {
  while (size > 0) {
    if (position_ == buffer_.size() && !fill()) return false;
    const std::size_t count = std::min(size, buffer_.size() - position_);
    position_ += count;
    size -= count;
  }
  return true;
}

ReadMessage MessageReader::next() {
  ReadMessage message;
  std::string header;
  bool too_long = false;
  if (!read_header(header, too_long)) return message;
  message.outcome = ReadOutcome::malformed;
  if (too_long) {
    message.problem = "header too long";
    return message;
  }
  HeaderReading reading = read_header_lines(header);
  // A body whose length is known is skipped even when the header is wrong
  // elsewhere, so the next message is read from its start.
  if (!reading.problem.empty() || *reading.length > body_limit) {
    message.problem = reading.problem.empty() ? "body too large" : std::move(reading.problem);
    if (reading.length && !skip(*reading.length)) message.outcome = ReadOutcome::end;
    return message;
  }
  const std::size_t length = *reading.length;
  std::string body;
  if (!read_body(body, length)) {
    message.outcome = ReadOutcome::end;
    return message;
  }
  // With exceptions turned off, bad JSON gives a discarded value, which is replaced by null below.
  message.body = nlohmann::json::parse(body, nullptr, false);
  if (message.body.is_discarded()) {
    message.body = nullptr;
    message.problem = "body is not JSON";
    return message;
  }
  message.outcome = ReadOutcome::message;
  return message;
}

}  // namespace quillmar::lsp
