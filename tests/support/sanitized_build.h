// Whether the tests are built with AddressSanitizer. Its shadow memory,
// quarantine and books of every allocation make the program's memory and
// address space far larger than its own, and its reads slower, so the tests
// of those bounds check them only in a plain build.
#pragma once

namespace quillmar::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool address_sanitized = true;
#else
inline constexpr bool address_sanitized = false;
#endif

}  // namespace quillmar::testing
