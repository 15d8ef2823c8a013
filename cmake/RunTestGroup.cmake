# Runs one group of tests in the test program its folder's groups share: the test suites that the group's sources
# define, and no others (morvenna_test with PROGRAM registers it so).
#   cmake -DPROGRAM=<test program> -DSOURCES=<source>,<source>... -P RunTestGroup.cmake
# The suites are read from the sources when the test runs, so a suite added to a file needs no new configuration.
cmake_minimum_required(VERSION 3.25)

foreach(var PROGRAM SOURCES)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "RunTestGroup.cmake needs -D${var}=...")
    endif()
endforeach()

string(REPLACE "," ";" sources "${SOURCES}")
set(suites)
foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\([ \t]*[A-Za-z_0-9]+")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*[A-Z_]+[ \t]*\\([ \t]*([A-Za-z_0-9]+).*$" "\\1" suite "${line}")
        list(APPEND suites ${suite})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES suites)
if(NOT suites)
    message(FATAL_ERROR "RunTestGroup: no test suite in ${SOURCES}")
endif()

# A suite by itself, its typed or parameterized forms (Suite/0.Test, Prefix/Suite.Test/0, Prefix/Suite/0.Test).
set(patterns)
foreach(suite IN LISTS suites)
    list(APPEND patterns "${suite}.*" "${suite}/*" "*/${suite}.*" "*/${suite}/*")
endforeach()
string(REPLACE ";" ":" filter "${patterns}")

execute_process(COMMAND ${PROGRAM} --gtest_brief=1 --gtest_filter=${filter} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} (${suites}): ${status}")
endif()
