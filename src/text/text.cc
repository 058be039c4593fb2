/*
 * Upper-cases ASCII letters and writes whole numbers behind a blank or minus sign.
 */
#include "text/text.h"

#include <cstdint>

namespace quillmar {

Text upper_text(std::string_view text) {
  Text result(text);
  for (char& c : result) c = upper_char(c);
  return result;
}

Text number_text(std::int64_t number) {
  // Negated as unsigned, since the lowest int64 has no positive counterpart: its magnitude is
  // 2^63.
  const std::uint64_t magnitude =
      number < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  Text text = std::to_string(magnitude);
  text.insert(text.begin(), number < 0 ? '-' : ' ');
  return text;
}

}  // namespace quillmar
