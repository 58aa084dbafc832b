# Run by ctest (through a test include file) for one test program: lists its
# Google Test suites and adds one test per suite, all of the suite's tests in
# one process. Expects: exe, emulator, workdir, target, timeout and the macro
# cdv_suite_properties(name) from the include file.
if(NOT EXISTS "${exe}")
  add_test("${target}_NOT_BUILT" "${target}_NOT_BUILT")
  return()
endif()
execute_process(COMMAND ${emulator} "${exe}" --gtest_list_tests
                WORKING_DIRECTORY "${workdir}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT ${timeout})
if(NOT rc EQUAL 0)
  # A program that cannot list its tests is one failing test, not none.
  add_test("${target}_CANNOT_LIST" ${emulator} "${exe}" --gtest_list_tests)
  set_tests_properties("${target}_CANNOT_LIST" PROPERTIES WORKING_DIRECTORY "${workdir}")
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start at the margin and end in a dot (typed and parameterized
  # suites carry a comment after it); test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${target}:${suite}")
    add_test("${name}" ${emulator} "${exe}" "--gtest_filter=${suite}.*")
    set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${workdir}")
    cdv_suite_properties("${name}")
  endif()
endforeach()
