# cmake -DSOURCE=<tree> -DBINARY=<scratch folder> -DGENERATOR=<generator>
#       -DCOMPILER=<c++ compiler> -P check_configure.cmake
# A part that is switched on but whose package is missing stops the
# configuration with a message naming the package and the option that leaves
# the part out; with those options off, the rest configures without them.
function(configure_with Dir Out Status)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY}/${Dir} -G ${GENERATOR}
                          -DCMAKE_CXX_COMPILER=${COMPILER} ${ARGN}
                  OUTPUT_VARIABLE Output ERROR_VARIABLE Output RESULT_VARIABLE Result)
  set(${Out} "${Output}" PARENT_SCOPE)
  set(${Status} "${Result}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${BINARY})
foreach(Case "GTest;libgtest-dev;-DPA_BUILD_TESTS=OFF;-DPA_BUILD_BENCH=OFF"
             "benchmark;libbenchmark-dev;-DPA_BUILD_BENCH=OFF;-DPA_BUILD_TESTS=OFF")
  list(GET Case 0 Package)
  list(GET Case 1 DebianPackage)
  list(GET Case 2 Option)
  list(GET Case 3 OtherOption)
  # The other part is left out, so that only this package can be missing.
  configure_with(${Package} Output Status -DCMAKE_DISABLE_FIND_PACKAGE_${Package}=ON ${OtherOption})
  if(Status EQUAL 0)
    message(FATAL_ERROR "configured without ${Package}:\n${Output}")
  endif()
  string(FIND "${Output}" "${DebianPackage}" NamesPackage)
  string(FIND "${Output}" "${Option}" NamesOption)
  if(NamesPackage EQUAL -1 OR NamesOption EQUAL -1)
    message(FATAL_ERROR "the report without ${Package} names neither ${DebianPackage} nor ${Option}:\n${Output}")
  endif()
endforeach()
configure_with(without Output Status -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
               -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DPA_BUILD_TESTS=OFF -DPA_BUILD_BENCH=OFF)
if(NOT Status EQUAL 0)
  message(FATAL_ERROR "did not configure with the tests and benchmarks left out:\n${Output}")
endif()
file(REMOVE_RECURSE ${BINARY})
