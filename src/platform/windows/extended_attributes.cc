#include "platform/extended_attributes.h"

#include <cerrno>

namespace quillmar::platform {

// Windows keeps a file's security and streams in other ways than named
// attributes: a file has none here, which its replacement carries as a whole.
std::optional<std::vector<std::string>> attribute_names(const AttributeHolder&) { return std::vector<std::string>(); }

std::optional<std::string> attribute_value(const AttributeHolder&, const std::string&) { return std::nullopt; }

int set_attribute(int, const std::string&, const std::string&) { return EOPNOTSUPP; }

int remove_attribute(int, const std::string&) { return EOPNOTSUPP; }

}  // namespace quillmar::platform
