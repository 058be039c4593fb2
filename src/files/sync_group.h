// The syncs of the many files that threads of one run make durable at the
// same time, as a batch: a thread whose file is written asks, and one flush
// of the file system serves every file of it written before that flush
// began, instead of one fsync a file. A file is still durable before it is
// renamed into place, so an interrupted run leaves each file old or new.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

namespace quillmar {

class SyncGroup {
 public:
  // Returns once all that `fd` (a file of the file system `device`) holds is
  // on the disk: 0, or the error number of the flush that should have put it there.
  int make_durable(int fd, std::uint64_t device);

  // The same in two steps, for a file whose bytes are all written by the
  // time it takes its ticket, and that is made durable later, perhaps by
  // another thread: any flush of `device` that begins after the ticket was
  // taken holds it, so a thread that asks for many files in turn pays one
  // flush for all those written before the first of them was asked for.
  std::uint64_t ticket(std::uint64_t device);
  int make_durable(int fd, std::uint64_t device, std::uint64_t ticket);

 private:
  // One file system's flushes, counted: a request waits for the first flush
  // that began after it came.
  struct Flushes {
    std::uint64_t next = 1;  // the number of the next flush to begin
    std::uint64_t done = 0;  // the number of the last one finished
    int error = 0;           // of the last one finished
    bool running = false;
  };

  std::mutex mutex_;
  std::condition_variable finished_;
  std::map<std::uint64_t, Flushes> flushes_;
};

}  // namespace quillmar
