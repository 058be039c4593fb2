/*
 * Reads attributes in two steps, first the size and then the data, and starts over when the data
 * outgrew the buffer in between. The two readers go by the descriptor when it is 0 or more, else
 * by the path; the calls that change an attribute take only a descriptor.
 */
#include "platform/extended_attributes.h"

#include <sys/xattr.h>

#include <cerrno>

namespace quillmar::platform {

std::optional<std::vector<std::string>> attribute_names(const AttributeHolder& file) {
  const int fd = file.fd;
  const std::string& path = file.path;
  std::string list;
  for (;;) {
    const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0) {
      // Tells a file system without attributes, an empty list, from a failed read, which gives
      // nullopt.
      if (errno == ENOTSUP) return std::vector<std::string>();
      return std::nullopt;
    }
    // Most files have none: nothing to ask for.
    if (size == 0) break;
    list.resize(static_cast<std::size_t>(size));
    const ssize_t got =
        fd >= 0 ? ::flistxattr(fd, list.data(), list.size()) : ::listxattr(path.c_str(), list.data(), list.size());
    if (got >= 0) {
      list.resize(static_cast<std::size_t>(got));
      break;
    }
    // The list grew between the two calls: ask its size again.
    if (errno != ERANGE) return std::nullopt;
  }
  // The kernel gives the names end to end, each closed by a NUL: for "user.a\0user.b\0", `at` goes
  // 0, 7, 14 and two names come out.
  std::vector<std::string> names;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = list.find('\0', at);
    names.push_back(list.substr(at, end - at));
    // Adding 1 to npos would wrap to 0 and start the list again without end.
    at = end == std::string::npos ? list.size() : end + 1;
  }
  return names;
}

std::optional<std::string> attribute_value(const AttributeHolder& file, const std::string& name) {
  const int fd = file.fd;
  const std::string& path = file.path;
  std::string value;
  for (;;) {
    const ssize_t size =
        fd >= 0 ? ::fgetxattr(fd, name.c_str(), nullptr, 0) : ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = fd >= 0 ? ::fgetxattr(fd, name.c_str(), value.data(), value.size())
                                : ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return value;
    }
    if (errno != ERANGE) return std::nullopt;
  }
}

int set_attribute(int fd, const std::string& name, const std::string& value) {
  // With flags of 0 the value is created or replaced, whichever applies.
  return ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0 ? 0 : errno;
}

int remove_attribute(int fd, const std::string& name) { return ::fremovexattr(fd, name.c_str()) == 0 ? 0 : errno; }

}  // namespace quillmar::platform
