#include "text/decimal_count.h"

#include <gtest/gtest.h>

#include <array>

#include "text/text.h"

namespace quillmar {
namespace {

TEST(DecimalCount, CountingUpGivesTheNumberTextOfEveryValue) {
  DecimalCount count;
  EXPECT_EQ(count.number_text(), " 0");
  for (long value = 1; value <= 120'000; ++value) {
    count.count_up();
    ASSERT_EQ(count.value(), value);
    ASSERT_EQ(count.number_text(), number_text(value));
  }
}

TEST(DecimalCount, CarriesFromSetValues) {
  for (long start : {9L, 99'999L, 2'147'483'647L, 9'999'999'999L, 999'999'999'999'999'998L}) {
    DecimalCount count(start);
    EXPECT_EQ(count.number_text(), number_text(start));
    count.count_up();
    EXPECT_EQ(count.number_text(), number_text(start + 1)) << start;
    count.set(3);
    count.count_up();
    EXPECT_EQ(count.number_text(), " 4") << "set after " << start;
  }
}

TEST(DecimalCount, PutsItsTextJustBeforeAnEnd) {
  DecimalCount count(1234);
  std::array<char, DecimalCount::text_room + 2> room;
  room.fill('#');
  char* const end = room.data() + DecimalCount::text_room;
  const char* start = count.put_number_text_before(end);
  EXPECT_EQ(std::string_view(start, static_cast<std::size_t>(end - start)), " 1234");
  EXPECT_EQ(room[DecimalCount::text_room], '#');  // nothing past the end
}

}  // namespace
}  // namespace quillmar
