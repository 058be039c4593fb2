# Writes the version header: the project's version and, where the source is
# a git checkout, its description. Run at every build, it rewrites the header
# only when the text changes, so nothing is rebuilt for nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=... -P version.cmake
set(description "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" describe --always --dirty
    WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE description
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(text "// Made by cmake/version.cmake at build time.
#pragma once

#include <string_view>

namespace quillmar {
inline constexpr std::string_view program_version = \"${VERSION}\";
// The git description of the source built, empty outside a git checkout.
inline constexpr std::string_view git_description = \"${description}\";
}  // namespace quillmar
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
