# Runs one group of tests in the test program it shares with other groups: the test suites that the group's sources
# define, and no others (morvenna_test with PROGRAM registers it so); a test program of its own runs the same way,
# as the one group of its program, without GROUPS.
#   cmake -DPROGRAM=<test program> -DGROUP=<name> -DSOURCES=<source>,<source>... [-DGROUPS=<file>]
#         [-DLAUNCHER=<command>] -P RunTestGroup.cmake
# GROUPS lists the program's groups, a line "<name>=<source>,<source>..." each: a suite that another group's files
# define as well would run in both, so the group fails and names the other. LAUNCHER runs the program (the Xvfb
# tests' run_under_xvfb.sh). The suites are read from the sources when the test runs, so a suite added to a file
# needs no new configuration. The program's temporary files go to a folder of this run below the system's temporary
# folder, removed however the program ends: a crash, or a test's hang guard, ends it before it removes its own.
cmake_minimum_required(VERSION 3.25)

foreach(var PROGRAM GROUP SOURCES)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "RunTestGroup.cmake needs -D${var}=...")
    endif()
endforeach()

# The test suites the files <source_list> (comma-separated) define, in <out>.
function(run_test_group_suites_ out source_list)
    string(REPLACE "," ";" sources "${source_list}")
    set(suites)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} lines
             REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\([ \t]*[A-Za-z_0-9]+")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*[A-Z_]+[ \t]*\\([ \t]*([A-Za-z_0-9]+).*$" "\\1" suite "${line}")
            list(APPEND suites ${suite})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES suites)
    set(${out} ${suites} PARENT_SCOPE)
endfunction()

run_test_group_suites_(suites "${SOURCES}")
if(NOT suites)
    message(FATAL_ERROR "RunTestGroup: no test suite in ${SOURCES}")
endif()

if(DEFINED GROUPS)
    file(STRINGS ${GROUPS} groups)
    foreach(group IN LISTS groups)
        if(NOT group MATCHES "^([^=]+)=(.*)$" OR CMAKE_MATCH_1 STREQUAL GROUP)
            continue()
        endif()
        set(other ${CMAKE_MATCH_1})
        run_test_group_suites_(other_suites "${CMAKE_MATCH_2}")
        set(shared)
        foreach(suite IN LISTS suites)
            if(suite IN_LIST other_suites)
                list(APPEND shared ${suite})
            endif()
        endforeach()
        if(shared)
            message(FATAL_ERROR "${GROUP}: the suites ${shared} are defined in the files of ${other} as well, "
                                "which runs them too: give one of them a name of its own")
        endif()
    endforeach()
endif()

# A suite by itself, its typed or parameterized forms (Suite/0.Test, Prefix/Suite.Test/0, Prefix/Suite/0.Test).
set(patterns)
foreach(suite IN LISTS suites)
    list(APPEND patterns "${suite}.*" "${suite}/*" "*/${suite}.*" "*/${suite}/*")
endforeach()
string(REPLACE ";" ":" filter "${patterns}")

if("$ENV{TMPDIR}" STREQUAL "")
    set(system_temp /tmp)
else()
    set(system_temp "$ENV{TMPDIR}")
endif()
string(RANDOM LENGTH 8 token)
set(run_temp "${system_temp}/morvenna-test-run-${GROUP}-${token}")
file(MAKE_DIRECTORY ${run_temp})
set(ENV{TMPDIR} ${run_temp})
execute_process(COMMAND ${LAUNCHER} ${PROGRAM} --gtest_brief=1 --gtest_filter=${filter} RESULT_VARIABLE status
                OUTPUT_VARIABLE output ECHO_OUTPUT_VARIABLE)
file(REMOVE_RECURSE ${run_temp})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} (${suites}): ${status}")
endif()
# A group whose suites the program does not hold (a file left out of its sources) would pass having run nothing.
if(NOT output MATCHES "\\[==========\\] [1-9][0-9]* tests? from")
    message(FATAL_ERROR "${PROGRAM} ran no test of ${suites}")
endif()
