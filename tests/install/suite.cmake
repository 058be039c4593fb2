# The installed layout and the Debian package, from an optimised build only:
# a sanitized binary is no package.
if(NOT QUILLMAR_SANITIZE)
  add_test(NAME install.package COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/install_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install.package PROPERTIES TIMEOUT 300)
endif()
