#include "settings/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quillmar {

ConfigEntry config_entry_in(const std::filesystem::path& folder) {
  const std::string name = (folder / config_name).string();
  struct stat info;
  // lstat first: in the common case it is the only call, as for a folder
  // without the file it already fails.
  if (::lstat(name.c_str(), &info) != 0) return errno == ENOENT ? ConfigEntry::none : ConfigEntry::regular;
  if (S_ISLNK(info.st_mode) && ::stat(name.c_str(), &info) != 0) {
    return errno == ENOENT ? ConfigEntry::none : ConfigEntry::regular;
  }
  return S_ISREG(info.st_mode) ? ConfigEntry::regular : ConfigEntry::not_regular;
}

std::optional<std::string> regular_file_text(const std::filesystem::path& file) {
  struct stat info;
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // O_NONBLOCK and O_NOCTTY keep an open of what is no longer a regular
  // file from waiting or taking a terminal; fstat then refuses it.
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  std::optional<std::string> text;
  if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
    text.emplace();
    char block[4096];
    for (;;) {
      const ssize_t count = ::read(descriptor, block, sizeof block);
      if (count > 0) {
        text->append(block, static_cast<std::size_t>(count));
      } else if (count == 0) {
        break;
      } else if (errno != EINTR) {
        text.reset();
        break;
      }
    }
  }
  ::close(descriptor);
  return text;
}

}  // namespace quillmar
