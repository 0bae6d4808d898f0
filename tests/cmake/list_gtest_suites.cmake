# Run by CTest as it starts, from a program's include file (gtest_suites.cmake): adds a test per
# suite of the program, each running that suite's cases in one process. GoogleTest still
# prints each case as it runs and names the failed ones at the end.
if(NOT EXISTS "${suites_program}")
  add_test("${suites_prefix}.NOT_BUILT" "${suites_program}")
  return()
endif()
if(NOT EXISTS "${suites_list}" OR
   NOT "${suites_list}" IS_NEWER_THAN "${suites_program}" OR
   NOT "${suites_list}" IS_NEWER_THAN "${CMAKE_PARENT_LIST_FILE}" OR
   NOT "${suites_list}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  execute_process(COMMAND "${suites_program}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${suites_program} --gtest_list_tests failed (${status}):\n${listing}")
  endif()
  # A suite's line is its name and a dot, maybe followed by a comment on its type parameter;
  # its cases follow, indented.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(tests "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      string(APPEND tests
        "add_test([==[${suites_prefix}.${suite}]==] [==[${suites_program}]==] "
        "[==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suites_prefix}.${suite}]==] PROPERTIES "
        "ENVIRONMENT [==[${suites_environment}]==])\n")
    endif()
  endforeach()
  if(tests STREQUAL "")
    message(FATAL_ERROR "${suites_program} lists no test suites")
  endif()
  file(WRITE "${suites_list}" "${tests}")
endif()
include("${suites_list}")
