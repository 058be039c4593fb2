// The floor of a run: the system calls that the file contract makes every
// conforming run pay, and nothing else. It reads INPUT in blocks of 128 bytes
// exactly as the program's reader does, and replays the writes of a finished
// run: REFERENCE is an output file that quillmar wrote from the same input
// under the same options, and every CR LF-ended line of it becomes one write
// of its text (none when the text is empty) and one write of the CR LF, into
// OUTPUT opened the way the program opens its output file.
//
// Replaying the output, rather than a list of sizes, keeps the floor honest
// by construction for any option set: the bytes, the count of writes and
// their sizes are those of the run itself. The one blind spot is a line whose
// text holds a CR LF of its own, which a split at CR LF cannot tell from a
// line end; run.sh checks on the 1 MB input, with strace, that the sequence
// of read and write sizes matches the program's exactly.
//
// Reads are spread among the writes in proportion to the bytes, as the
// program interleaves them line by line, so the two touch the kernel in the
// same rhythm.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quillmar {

namespace {

constexpr std::size_t read_block_size = 128;

[[noreturn]] void die(const char* what) {
  std::fprintf(stderr, "quillmar_floor: %s: %s\n", what, std::strerror(errno));
  std::exit(1);
}

class BlockReader {
 public:
  explicit BlockReader(int fd) : fd_(fd) {}

  // One block, filled by as many reads as the program's reader makes.
  void next_block() {
    std::size_t length = 0;
    while (length < sizeof block_) {
      const ssize_t got = ::read(fd_, block_ + length, sizeof block_ - length);
      if (got < 0) {
        if (errno == EINTR) continue;
        die("read");
      }
      if (got == 0) {
        ended_ = true;
        break;
      }
      length += static_cast<std::size_t>(got);
    }
    taken_ += length;
  }

  bool ended() const { return ended_; }
  std::size_t taken() const { return taken_; }

 private:
  int fd_;
  unsigned char block_[read_block_size];
  std::size_t taken_ = 0;
  bool ended_ = false;
};

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      die("write");
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
}

int run(const char* input_path, const char* reference_path, const char* output_path) {
  const int input = ::open(input_path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (input < 0) die(input_path);
  struct stat input_info;
  if (::fstat(input, &input_info) != 0) die(input_path);

  const int reference = ::open(reference_path, O_RDONLY | O_CLOEXEC);
  if (reference < 0) die(reference_path);
  struct stat reference_info;
  if (::fstat(reference, &reference_info) != 0) die(reference_path);
  const auto reference_size = static_cast<std::size_t>(reference_info.st_size);
  const char* lines = nullptr;
  if (reference_size > 0) {
    // Mapped whole up front, so walking it costs no further system call.
    void* mapped = ::mmap(nullptr, reference_size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, reference, 0);
    if (mapped == MAP_FAILED) die(reference_path);
    lines = static_cast<const char*>(mapped);
  }

  // Opened as the program opens its output: created if missing, then emptied.
  const int output = ::open(output_path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (output < 0) die(output_path);
  struct stat output_info;
  if (::fstat(output, &output_info) != 0) die(output_path);
  if (S_ISREG(output_info.st_mode) && ::ftruncate(output, 0) != 0) die(output_path);

  BlockReader reader(input);
  const auto input_size = static_cast<unsigned long long>(input_info.st_size);
  reader.next_block();  // the program's reader fills its first block on opening
  std::size_t at = 0;
  while (at < reference_size) {
    // Keep the input as far ahead, in proportion, as the output has got.
    const unsigned long long due = reference_size == 0 ? 0 : input_size * at / reference_size;
    while (!reader.ended() && reader.taken() <= due) reader.next_block();

    const char* start = lines + at;
    const char* end = start;
    const char* const last = lines + reference_size;
    for (;;) {
      end = static_cast<const char*>(std::memchr(end, '\r', static_cast<std::size_t>(last - end)));
      if (end == nullptr || (end + 1 < last && end[1] == '\n')) break;
      ++end;
    }
    if (end == nullptr) {
      // A reference without a final line end is not one the program wrote.
      std::fprintf(stderr, "quillmar_floor: %s does not end in CR LF\n", reference_path);
      return 1;
    }
    if (end != start) write_all(output, start, static_cast<std::size_t>(end - start));
    write_all(output, "\r\n", 2);
    at = static_cast<std::size_t>(end + 2 - lines);
  }
  while (!reader.ended()) reader.next_block();

  if (::close(output) != 0) die(output_path);
  return 0;
}

}  // namespace

}  // namespace quillmar

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: quillmar_floor INPUT REFERENCE OUTPUT\n");
    return 2;
  }
  return quillmar::run(argv[1], argv[2], argv[3]);
}
