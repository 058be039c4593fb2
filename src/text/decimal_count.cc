/*
 * Rewrites a count's whole text, right-aligned in its fixed room.
 */
#include "text/decimal_count.h"

#include <cstdint>
#include <cstring>

#include "text/text.h"

namespace quillmar {

void DecimalCount::set(std::int64_t value) {
  value_ = value < 0 ? 0 : value;
  // Blanks in front let carry_up grow the number leftwards.
  text_.fill(' ');
  const Text text = quillmar::number_text(value_);
  first_ = text_room - text.size();
  std::memcpy(text_.data() + first_, text.data(), text.size());
}

}  // namespace quillmar
