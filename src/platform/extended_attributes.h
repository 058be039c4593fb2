// The extended attributes of a file (ACLs among them): named values beside
// its bytes, found by the file's path or by a descriptor open on it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillmar::platform {

// Which file: by descriptor when `fd` is not -1, else by `path`, links followed.
struct AttributeHolder {
  std::string path;
  int fd = -1;
};

// The names of the attributes; none at all where the file system has no
// attributes, and nothing when they cannot be read.
std::optional<std::vector<std::string>> attribute_names(const AttributeHolder& file);
// The value of one attribute; nothing when it cannot be read.
std::optional<std::string> attribute_value(const AttributeHolder& file, const std::string& name);

// On a descriptor; 0, or the error number.
int set_attribute(int fd, const std::string& name, const std::string& value);
int remove_attribute(int fd, const std::string& name);

}  // namespace quillmar::platform
