// Small helpers shared by the console tests: scratch folders on the real
// file system, and a way to see which failure code an operation raises.
#pragma once

#include <gtest/gtest.h>

#include "console/failure.h"
#include "support/temp_folder.h"

namespace quillmar::testing {

// The code of the Failure that `operation` raises, 0 when it raises none.
template <class Operation>
int failure_code_of(Operation&& operation) {
  try {
    operation();
  } catch (const Failure& failure) {
    return failure.error_code();
  }
  return 0;
}

}  // namespace quillmar::testing
