# A real editor as the client: headless neovim formats files through
# `quillmar --lsp` and must get what `quillmar --style modern` writes.
add_test(NAME lsp.neovim
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/lsp/neovim/neovim_test.sh
    $<TARGET_FILE:quillmar> ${CMAKE_CURRENT_SOURCE_DIR}/lsp
    ${QUILLMAR_CORPUS})
set_tests_properties(lsp.neovim PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77 LABELS editor)

# The same with Emacs in batch mode and eglot, in a BASIC mode of its own.
add_test(NAME lsp.emacs
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/lsp/emacs/emacs_test.sh
    $<TARGET_FILE:quillmar> ${CMAKE_CURRENT_SOURCE_DIR}/lsp
    ${QUILLMAR_CORPUS})
set_tests_properties(lsp.emacs PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77 LABELS editor)
