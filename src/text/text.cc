#include "text/text.h"

namespace quillmar {

Text upper_text(std::string_view text) {
  Text result(text);
  for (char& c : result) c = upper_char(c);
  return result;
}

Text number_text(long long number) {
  const unsigned long long magnitude =
      number < 0 ? 0ULL - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
  Text text = std::to_string(magnitude);
  text.insert(text.begin(), number < 0 ? '-' : ' ');
  return text;
}

}  // namespace quillmar
