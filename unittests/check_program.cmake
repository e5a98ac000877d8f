# Runs PROGRAM with ARGS and checks how the run ends. Standard output stays
# empty; by OUTCOME:
#   clean (the default)  exit 0; standard error only the heap's clean report
#   out_of_memory        exit 217; the heap's out-of-memory report naming
#                        its file and line, then the clean heap report
if(NOT DEFINED OUTCOME OR OUTCOME STREQUAL "clean")
  set(ExpectedStatus 0)
  set(ExpectedErr "^heap: no unreleased blocks\n$")
elseif(OUTCOME STREQUAL "out_of_memory")
  set(ExpectedStatus 217)
  set(ExpectedErr "^error: out of memory \\([^\n]*heap\\.cpp:[0-9]+\\)\nheap: no unreleased blocks\n$")
else()
  message(FATAL_ERROR "unknown OUTCOME ${OUTCOME}")
endif()

execute_process(COMMAND ${PROGRAM} ${ARGS}
                OUTPUT_VARIABLE Out ERROR_VARIABLE Err RESULT_VARIABLE Status)
if(NOT Status STREQUAL ExpectedStatus)
  message(FATAL_ERROR "exit status ${Status}, expected ${ExpectedStatus}\nstdout: ${Out}\nstderr: ${Err}")
endif()
if(NOT Out STREQUAL "")
  message(FATAL_ERROR "standard output not empty: ${Out}")
endif()
if(NOT Err MATCHES "${ExpectedErr}")
  message(FATAL_ERROR "unexpected standard error: ${Err}")
endif()
