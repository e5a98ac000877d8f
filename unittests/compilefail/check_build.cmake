# Builds TARGET in BUILD_DIR (configuration CONFIG). Without MESSAGE the build
# has to succeed. With it, the build has to fail with exactly one error, and
# that error has to contain MESSAGE: an error of any other cause is a failure.
set(ConfigArgs "")
if(CONFIG)
  set(ConfigArgs --config ${CONFIG})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET} ${ConfigArgs}
                OUTPUT_VARIABLE Output ERROR_VARIABLE Output RESULT_VARIABLE Status)
# Colours, which some generators ask the compiler for, split the text.
string(ASCII 27 Escape)
string(REGEX REPLACE "${Escape}\\[[0-9;]*[A-Za-z]" "" Output "${Output}")

if(NOT DEFINED MESSAGE)
  if(NOT Status EQUAL 0)
    message(FATAL_ERROR "${TARGET} should build, but did not:\n${Output}")
  endif()
  return()
endif()

if(Status EQUAL 0)
  message(FATAL_ERROR "${TARGET} should not build, but did:\n${Output}")
endif()
string(REGEX MATCHALL "error:" Errors "${Output}")
list(LENGTH Errors ErrorCount)
string(FIND "${Output}" "${MESSAGE}" At)
if(NOT ErrorCount EQUAL 1 OR At EQUAL -1)
  message(FATAL_ERROR "${TARGET} should fail with exactly one error, saying\n  ${MESSAGE}\n"
                      "but it reported ${ErrorCount} error(s):\n${Output}")
endif()
