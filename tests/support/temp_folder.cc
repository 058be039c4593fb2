/*
 * Makes and removes scratch folders, and reads and writes the files in them. A whole tree is read
 * by recursion over open descriptors, each level adding to one shared map under names relative to
 * the top. Apart from the cleanup in the destructor, failures throw, so a test does not go on with
 * half a result.
 */
#include "support/temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace quillmar::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillmar-test-XXXXXX").string();
  // mkdtemp puts the chosen name into `pattern` in place of the X's, which is why the pattern
  // becomes the path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A test may have taken the owner's rights away from the folder, and without them its entries
  // could not be listed or removed. Errors are dropped because a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  // In one read: some outputs run to a hundred megabytes.
  std::string bytes(std::filesystem::file_size(path), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Catches a file that became shorter after its size was taken.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size()))
    throw std::runtime_error("short read of " + path.string());
  return bytes;
}

namespace {

// Reads errno, so a caller that closes something first must save the value and put it back.
[[noreturn]] void fail_on(const std::string& name, const char* what) {
  throw std::runtime_error(std::string(what) + " " + name + ": " + std::strerror(errno));
}

// Through descriptors, so that a tree deeper than the longest path is read too.
void add_contents(int folder_fd, const std::string& prefix, std::map<std::string, std::string>& contents) {
  DIR* dir = ::fdopendir(folder_fd);
  if (dir == nullptr) {
    const int error = errno;
    ::close(folder_fd);
    errno = error;
    fail_on(prefix, "cannot list");
  }
  std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    const std::string name = prefix + entry_name;
    struct stat info;
    // Links are not followed, so one that points back up the tree cannot make the recursion
    // endless.
    if (::fstatat(folder_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) fail_on(name, "cannot stat");
    // Other kinds, such as a FIFO, match neither branch and are left out; opening a FIFO for
    // reading would wait for a writer.
    if (S_ISLNK(info.st_mode)) {
      std::string target(PATH_MAX, '\0');
      const ssize_t length = ::readlinkat(folder_fd, entry->d_name, target.data(), target.size());
      if (length < 0) fail_on(name, "cannot read the link");
      // readlinkat adds no terminator, so its length tells where the target ends.
      contents[name] = "-> " + target.substr(0, static_cast<std::size_t>(length));
    } else if (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)) {
      const int fd = ::openat(folder_fd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (fd < 0) fail_on(name, "cannot open");
      if (S_ISDIR(info.st_mode)) {
        add_contents(fd, name + "/", contents);
        // The call above has already closed `fd` through its stream; going on to the close below
        // would close it twice.
        continue;
      }
      std::string bytes;
      // On the heap: a frame of the recursion for each level of a deep tree.
      std::string block(1 << 16, '\0');
      ssize_t got;
      while ((got = ::read(fd, block.data(), block.size())) > 0) {
        bytes.append(block.data(), static_cast<std::size_t>(got));
      }
      const int error = errno;
      ::close(fd);
      errno = error;
      if (got < 0) fail_on(name, "cannot read");
      contents[name] = std::move(bytes);
    }
  }
}

}  // namespace

std::map<std::string, std::string> folder_contents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> contents;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail_on(folder.string(), "cannot open");
  add_contents(fd, "", contents);
  return contents;
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace quillmar::testing
