# Runs the program and checks how a clean run ends.
execute_process(COMMAND ${PROGRAM}
                OUTPUT_VARIABLE Out ERROR_VARIABLE Err RESULT_VARIABLE Status)
if(NOT Status STREQUAL "0")
  message(FATAL_ERROR "exit status ${Status}, expected 0\nstdout: ${Out}\nstderr: ${Err}")
endif()
if(NOT Out STREQUAL "")
  message(FATAL_ERROR "standard output not empty: ${Out}")
endif()
if(NOT Err STREQUAL "heap: no unreleased blocks\n")
  message(FATAL_ERROR "unexpected standard error: ${Err}")
endif()
