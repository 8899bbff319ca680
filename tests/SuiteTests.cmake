# Writes a CTest file that runs each test suite of TEST_EXE as one test (one process per suite,
# not per case): a sanitized process takes a fifth of a second just to start, which adds minutes
# over some seven hundred cases. Suites named in SKIP (a ;-list) are left out.
# cmake -DTEST_EXE=... -DOUT=... -DWORK_DIR=... [-DSKIP=...] -P SuiteTests.cmake
cmake_minimum_required(VERSION 3.16)
execute_process(COMMAND "${TEST_EXE}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE status
                TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXE} --gtest_list_tests failed (${status}):\n${listing}")
endif()
# A suite's line starts in the first column and ends its name with a dot; case lines are indented.
string(REGEX MATCHALL "(^|\n)[A-Za-z0-9_/]+\\.( |\n)" heads "${listing}")
set(body "")
foreach(head IN LISTS heads)
  string(REGEX REPLACE "^\n?([A-Za-z0-9_/]+)\\..*" "\\1" suite "${head}")
  if(suite IN_LIST SKIP)
    continue()
  endif()
  string(APPEND body "add_test([=[${suite}.*]=] \"${TEST_EXE}\" [=[--gtest_filter=${suite}.*]=])\n"
         "set_tests_properties([=[${suite}.*]=] PROPERTIES WORKING_DIRECTORY \"${WORK_DIR}\" TIMEOUT 600)\n")
endforeach()
if(body STREQUAL "")
  message(FATAL_ERROR "${TEST_EXE} lists no test suites")
endif()
file(WRITE "${OUT}" "${body}")
