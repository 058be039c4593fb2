#include "files/sync_group.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace quillmar {
namespace {

// Threads that write files of one folder at once each get their file made
// durable, however their requests meet the flushes of the others.
TEST(SyncGroup, EveryThreadsFileIsMadeDurable) {
  testing::TempFolder folder;
  SyncGroup group;
  std::atomic<int> failures{0};
  std::vector<std::jthread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 8; ++i) {
        const std::string path = (folder.path() / ("f" + std::to_string(t) + "_" + std::to_string(i))).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        struct stat info {};
        if (fd < 0 || ::write(fd, "x\n", 2) != 2 || ::fstat(fd, &info) != 0 ||
            group.make_durable(fd, info.st_dev) != 0) {
          ++failures;
        }
        if (fd >= 0) ::close(fd);
      }
    });
  }
  threads.clear();
  EXPECT_EQ(failures.load(), 0);
}

// A file whose ticket was taken before a flush began is made durable by that
// flush: asked again, nothing is flushed (a descriptor that is not open
// would fail a flush); a ticket taken after it needs a flush of its own.
TEST(SyncGroup, OneFlushServesEveryTicketTakenBeforeIt) {
  testing::TempFolder folder;
  SyncGroup group;
  const std::string path = (folder.path() / "f").string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  struct stat info {};
  ASSERT_EQ(::write(fd, "x\n", 2), 2);
  ASSERT_EQ(::fstat(fd, &info), 0);
  const std::uint64_t first = group.ticket(info.st_dev);
  const std::uint64_t second = group.ticket(info.st_dev);
  EXPECT_EQ(group.make_durable(fd, info.st_dev, first), 0);
  EXPECT_EQ(group.make_durable(-1, info.st_dev, second), 0);
  EXPECT_EQ(group.make_durable(-1, info.st_dev, group.ticket(info.st_dev)), EBADF);
  ::close(fd);
}

TEST(SyncGroup, AFlushThatFailsIsToldToItsFile) {
  SyncGroup group;
  EXPECT_EQ(group.make_durable(-1, 1), EBADF);
}

}  // namespace
}  // namespace quillmar
