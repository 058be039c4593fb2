# Where a build installs (cmake --install, make install) and the Debian
# package that CPack makes of it (cpack -G DEB in the build folder).
include(GNUInstallDirs)

# Debian keeps manual pages and changelogs compressed, without a time stamp;
# the one changelog of the project, CHANGELOG.md, is the package's.
find_program(QUILLMAR_GZIP gzip REQUIRED)
set(quillmar_doc_build ${CMAKE_BINARY_DIR}/doc)
add_custom_command(OUTPUT ${quillmar_doc_build}/quillmar.1.gz ${quillmar_doc_build}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${quillmar_doc_build}
  COMMAND ${QUILLMAR_GZIP} -9nc ${CMAKE_SOURCE_DIR}/docs/quillmar.1 > ${quillmar_doc_build}/quillmar.1.gz
  COMMAND ${QUILLMAR_GZIP} -9nc ${CMAKE_SOURCE_DIR}/CHANGELOG.md > ${quillmar_doc_build}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/quillmar.1 ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  VERBATIM)
add_custom_target(quillmar_docs ALL DEPENDS ${quillmar_doc_build}/quillmar.1.gz ${quillmar_doc_build}/changelog.gz)

install(TARGETS quillmar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${quillmar_doc_build}/quillmar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES docs/quillmar.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME quillmar)
install(FILES docs/copyright ${quillmar_doc_build}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "quillmar developers <quillmar@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lay out the source text of BASIC programs afresh")
set(CPACK_PACKAGE_DESCRIPTION "quillmar indents BASIC programs by their blocks. The classic layout,
behind an 80x25 dialogue or on the command line, sets the indentation from
block keywords and can force case, raise initials, drop comments and number
lines. The modern layout reads statements, keeps blank lines and line ends,
is idempotent and reports structure faults. A formatter's command line
(check, diff, write in place, folders, .editorconfig) and a language server
for editors come with it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Folders the package shares with others belong to the system, not to it.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
