# Runs PROGRAM with ARGS and checks how the run ends. Standard output stays
# empty, and standard error ends with the heap's clean report. By OUTCOME:
#   clean (the default)  exit 0; nothing else on standard error
#   out_of_memory, assertion, range
#                        exit 217 after "error: <kind> (<file>:<line>)", the
#                        file named WHERE (for out_of_memory, heap.cpp by
#                        default)
#   unhandled            exit 217 after "error: unhandled exception", with
#                        ": WHAT" where WHAT is given
set(Heap "heap: no unreleased blocks\n$")
if(DEFINED WHERE)
  string(REPLACE "." "\\." WhereRegex "${WHERE}")
elseif(OUTCOME STREQUAL "out_of_memory")
  set(WhereRegex "heap\\.cpp")
endif()
set(ExpectedStatus 217)
if(NOT DEFINED OUTCOME OR OUTCOME STREQUAL "clean")
  set(ExpectedStatus 0)
  set(ExpectedErr "^${Heap}")
elseif(OUTCOME STREQUAL "out_of_memory")
  set(ExpectedErr "^error: out of memory \\([^\n]*${WhereRegex}:[0-9]+\\)\n${Heap}")
elseif(OUTCOME STREQUAL "assertion")
  set(ExpectedErr "^error: assertion failed \\([^\n]*${WhereRegex}:[0-9]+\\)\n${Heap}")
elseif(OUTCOME STREQUAL "range")
  set(ExpectedErr "^error: range check failed \\([^\n]*${WhereRegex}:[0-9]+\\)\n${Heap}")
elseif(OUTCOME STREQUAL "unhandled")
  if(DEFINED WHAT)
    set(ExpectedErr "^error: unhandled exception: ${WHAT}\n${Heap}")
  else()
    set(ExpectedErr "^error: unhandled exception\n${Heap}")
  endif()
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
