// A file name in the list of --check and the headers of --diff, quoted as
// git quotes paths, so that a name with a line end or odd bytes in it reads
// back as the same name (git apply and patch unquote it).
#pragma once

#include <string>
#include <string_view>

namespace quillmar {

// `name` as it is, or, when it holds a control byte, a backslash, a double
// quote or bytes that are not UTF-8, the whole name between double quotes
// with \" \\ \a \b \t \n \v \f \r and three-digit octal escapes for the
// other such bytes: "new\nline.bas". Valid UTF-8 is kept as it is. On
// Windows the separator \ alone does not make a name quoted.
std::string quoted_name(std::string_view name);

}  // namespace quillmar
