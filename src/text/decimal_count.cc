#include "text/decimal_count.h"

#include "text/text.h"

namespace quillmar {

void DecimalCount::set(long value) {
  value_ = value < 0 ? 0 : value;
  text_.fill(' ');
  char* const end = text_.data() + text_room;
  first_ = static_cast<std::size_t>(quillmar::put_number_text_before(end, value_) - text_.data());
}

}  // namespace quillmar
