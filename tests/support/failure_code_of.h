// Which failure code an operation raises, for the tests of the units below
// the front ends; with scratch folders on the real file system.
#pragma once

#include <gtest/gtest.h>

#include "failure/failure.h"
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
