# A real editor as the client: headless neovim formats files through
# `quillmar --lsp` and must get the modern layout.
add_executable(quillmar_modern_layout_filter ${CMAKE_CURRENT_SOURCE_DIR}/lsp/neovim/modern_layout_filter.cpp)
target_link_libraries(quillmar_modern_layout_filter PRIVATE quillmar_modern)
add_test(NAME lsp.neovim
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/lsp/neovim/neovim_test.sh
    $<TARGET_FILE:quillmar> $<TARGET_FILE:quillmar_modern_layout_filter> ${CMAKE_CURRENT_SOURCE_DIR}/lsp
    ${QUILLMAR_CORPUS})
set_tests_properties(lsp.neovim PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77 LABELS editor)
