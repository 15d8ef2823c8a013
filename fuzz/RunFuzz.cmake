# Runs a fuzz target as a test: from its corpora, for RUNS inputs or SECONDS seconds, whichever ends first, and for
# at least FLOOR inputs whatever the time. A busy machine shortens the run, never below the floor: when the time ran
# out first, the target runs again for the inputs that the floor still lacks.
#   cmake -DFUZZER=<target> -DRUNS=<n> -DFLOOR=<n> -DSECONDS=<n> -DARGS=<libFuzzer option>,...
#         -DCORPORA=<folder>,... -P RunFuzz.cmake
# The test fails when a run fails: a crash, a sanitizer's report, an input slower than the target's -timeout.
# The target's temporary files go to a folder of this run below the system's temporary folder, removed however the
# target ends: a crash ends it before it removes its own.
cmake_minimum_required(VERSION 3.25)

foreach(var FUZZER RUNS FLOOR SECONDS CORPORA)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "RunFuzz.cmake needs -D${var}=...")
    endif()
endforeach()

string(REPLACE "," ";" ARGS "${ARGS}")

if("$ENV{TMPDIR}" STREQUAL "")
    set(system_temp /tmp)
else()
    set(system_temp "$ENV{TMPDIR}")
endif()
get_filename_component(target_name ${FUZZER} NAME)
string(RANDOM LENGTH 8 token)
set(run_temp "${system_temp}/morvenna-fuzz-run-${target_name}-${token}")
set(ENV{TMPDIR} ${run_temp})
string(REPLACE "," ";" CORPORA "${CORPORA}")

# One run of the target for at most <runs> inputs (and <seconds> when given); the inputs it ran, in <out>.
function(run_fuzz_ out runs seconds)
    set(limits -runs=${runs})
    if(seconds)
        list(APPEND limits -max_total_time=${seconds})
    endif()
    file(MAKE_DIRECTORY ${run_temp})
    execute_process(COMMAND ${FUZZER} ${limits} ${ARGS} ${CORPORA} RESULT_VARIABLE status OUTPUT_VARIABLE output
                    ERROR_VARIABLE output ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE)
    file(REMOVE_RECURSE ${run_temp})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${FUZZER} failed (${status})")
    endif()
    if(NOT output MATCHES "Done ([0-9]+) runs in")
        message(FATAL_ERROR "${FUZZER} did not say how many inputs it ran")
    endif()
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

run_fuzz_(ran ${RUNS} ${SECONDS})
if(ran LESS FLOOR)
    math(EXPR missing "${FLOOR} - ${ran}")
    message(STATUS "${FUZZER}: ${ran} inputs in ${SECONDS} s, ${missing} more for the floor of ${FLOOR}")
    run_fuzz_(more ${missing} "")
endif()
