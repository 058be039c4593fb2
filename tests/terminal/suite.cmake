# The real terminal: quillmar inside tmux at 80x25, driven with send-keys and
# read with capture-pane. One test per scenario group.
set(quillmar_terminal_groups
  dialogue keys big_run interrupt_dialogue interrupt_processing fatal_signal small_terminal
  hang_up ending_signals interrupt_blocked)
if(QUILLMAR_SANITIZE)
  set(quillmar_terminal_sanitized 1)
else()
  set(quillmar_terminal_sanitized 0)
endif()
foreach(group ${quillmar_terminal_groups})
  add_test(NAME terminal.${group}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/terminal/terminal_test.sh
      $<TARGET_FILE:quillmar> ${QUILLMAR_CORPUS} ${group} ${quillmar_terminal_sanitized})
  set_tests_properties(terminal.${group} PROPERTIES TIMEOUT 900 LABELS terminal)
endforeach()
