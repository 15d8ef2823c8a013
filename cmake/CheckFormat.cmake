# Checks that every C++ file of the tree is formatted by its .clang-format (run as a test:
# cmake -DSOURCE_DIR=<tree> -P ...); with -DFIX=ON it reformats them instead.
#
# The tree was formatted with clang-format 14; another major version lays some lines out otherwise, so with another
# version the check says so and is skipped (exit code 77) rather than failing on lines nobody wrote wrong.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckFormat: give -DSOURCE_DIR=<the source tree>")
endif()
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)

find_program(CLANG_FORMAT NAMES clang-format-14 clang-format)
if(NOT CLANG_FORMAT)
    message(FATAL_ERROR "CheckFormat: clang-format is not installed (test.sh installs it)")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT version MATCHES "version 14\\.")
    message("CheckFormat: ${version} is not the clang-format 14 the tree is formatted with; not checked")
    cmake_language(EXIT 77)
endif()

set(folders app bench controls data filters fuzz grid numbers platform shell statistics tests tickets tools)
set(files "")
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
    list(APPEND files ${found})
endforeach()
list(SORT files)

if(FIX)
    execute_process(COMMAND ${CLANG_FORMAT} -i ${files} WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "CheckFormat: clang-format failed")
    endif()
    return()
endif()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run ${files} WORKING_DIRECTORY ${SOURCE_DIR}
                ERROR_VARIABLE report RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "CheckFormat: clang-format failed:\n${report}")
endif()
# --dry-run names each line it would change as "<file>:<line>:<column>: warning: code should be clang-formatted".
string(REGEX MATCHALL "[^\n]+: warning: code should be clang-formatted" warnings "${report}")
set(unformatted "")
foreach(warning IN LISTS warnings)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: warning.*" "" file "${warning}")
    list(APPEND unformatted ${file})
endforeach()
list(REMOVE_DUPLICATES unformatted)
list(LENGTH unformatted count)
if(count GREATER 0)
    list(JOIN unformatted "\n  " named)
    message(FATAL_ERROR "CheckFormat: ${count} file(s) differ from .clang-format (clang-format -i them):\n  ${named}")
endif()
list(LENGTH files checked)
message("CheckFormat: ${checked} files formatted")
