// The percent escapes of file URIs, which are the same on every system: the
// paths of each system (paths.cc) take a URI or a path apart in their own
// way and leave the bytes of each part to these. Nothing here calls the
// system, so both builds compile this one file.
#pragma once

#include <string>
#include <string_view>

namespace quillmar::platform {

// `text` with each "%" and two hex digits, of either case, turned into the
// byte they name. A "%" without two hex digits after it is kept as it is.
std::string percent_decoded(std::string_view text);

// `bytes` with every byte but the letters, digits, "-._~" and "/" written as
// "%" and two upper-case hex digits, as editors write them.
std::string percent_escaped(std::string_view bytes);

}  // namespace quillmar::platform
