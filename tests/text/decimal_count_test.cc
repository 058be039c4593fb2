#include "text/decimal_count.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quillmar
