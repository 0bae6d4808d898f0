# racer_add_gtest_suites(<target> [ENVIRONMENT <VAR=value>...]): one CTest test per GoogleTest
# suite of the program, named <prefix>.<suite>. A process per suite instead of one per case
# spares most of the start-up (loading the libraries, the sanitizers' set-up and leak check),
# which costs more than most cases. CTest lists the suites when it starts, again only after the
# program or this set-up changed (list_gtest_suites.cmake).
function(racer_add_gtest_suites target prefix)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "ENVIRONMENT")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(suites_program [==[$<TARGET_FILE:${target}>]==])
set(suites_prefix [==[${prefix}]==])
set(suites_list [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
set(suites_environment [==[${ARG_ENVIRONMENT}]==])
include([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/list_gtest_suites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
