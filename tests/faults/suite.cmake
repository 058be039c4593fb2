# Disk faults: a preloaded library that makes chosen calls on the program's
# files fail, and real full and read-only file systems.

# The library goes into the program with LD_PRELOAD. It is built without
# sanitizers, so that under a sanitized program it only forwards to the
# sanitizer's interceptors instead of bringing a second runtime.
add_library(quillmar_fault_injection SHARED ${CMAKE_CURRENT_SOURCE_DIR}/faults/fault_injection.cc)
get_directory_property(quillmar_fault_options COMPILE_OPTIONS)
list(FILTER quillmar_fault_options EXCLUDE REGEX "sanitize|omit-frame-pointer")
set_target_properties(quillmar_fault_injection PROPERTIES
  COMPILE_OPTIONS "${quillmar_fault_options}"
  LINK_OPTIONS ""
  PREFIX ""
  OUTPUT_NAME "quillmar_fault_injection")
target_link_libraries(quillmar_fault_injection PRIVATE ${CMAKE_DL_LIBS})

file(GLOB quillmar_fault_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/faults/*_test.cc)
add_executable(quillmar_fault_tests ${quillmar_fault_test_sources}
  ${CMAKE_CURRENT_SOURCE_DIR}/support/run_binary.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/support/scratch_run.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/support/temp_folder.cc
  ${CMAKE_CURRENT_SOURCE_DIR}/support/corpus.cc)
target_include_directories(quillmar_fault_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quillmar_fault_tests PRIVATE GTest::gtest GTest::gtest_main)
target_compile_definitions(quillmar_fault_tests PRIVATE
  QUILLMAR_BINARY="$<TARGET_FILE:quillmar>"
  QUILLMAR_FAULT_LIBRARY="$<TARGET_FILE:quillmar_fault_injection>"
  QUILLMAR_CORPUS="${QUILLMAR_CORPUS}"
  QUILLMAR_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
add_dependencies(quillmar_fault_tests quillmar quillmar_fault_injection)
gtest_discover_tests(quillmar_fault_tests DISCOVERY_TIMEOUT 60)
