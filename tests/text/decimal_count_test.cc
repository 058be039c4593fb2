/*
 * Checks the counter's text against number_text, step by step from zero and after jumps to chosen
 * values.
 */
#include "text/decimal_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "text/text.h"

namespace quillmar {
namespace {

TEST(DecimalCount, CountingUpGivesTheNumberTextOfEveryValue) {
  DecimalCount count;
  EXPECT_EQ(count.number_text(), " 0");
  // The range takes in each growth in length up to the one from 99,999 to 100,000.
  for (long value = 1; value <= 120'000; ++value) {
    count.count_up();
    ASSERT_EQ(count.value(), value);
    ASSERT_EQ(count.number_text(), number_text(value));
  }
}

TEST(DecimalCount, CarriesFromSetValues) {
  for (const std::int64_t start :
       std::initializer_list<std::int64_t>{9, 99'999, 2'147'483'647, 9'999'999'999, 999'999'999'999'999'998}) {
    DecimalCount count(start);
    EXPECT_EQ(count.number_text(), number_text(start));
    count.count_up();
    EXPECT_EQ(count.number_text(), number_text(start + 1)) << start;
    // Going back to a short number shows whether digits of the longer one stay behind.
    count.set(3);
    count.count_up();
    EXPECT_EQ(count.number_text(), " 4") << "set after " << start;
  }
}

}  // namespace
}  // namespace quillmar
