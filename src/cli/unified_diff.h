// A unified diff of a file's bytes against its layout, as patch -p1 and
// git apply take it.
#pragma once

#include <string>
#include <string_view>

namespace quillmar {

// "--- a/NAME", "+++ b/NAME", then hunks with three lines of context; "" when
// the two are equal. Lines keep their own line ends (a CR before a LF
// included); a last line without one is marked "\ No newline at end of file".
std::string unified_diff(std::string_view name, std::string_view before, std::string_view after);

}  // namespace quillmar
