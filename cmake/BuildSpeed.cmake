# What keeps a clean build short on a two-core machine, besides the unity batches: a faster linker, debug information
# kept out of the links, test code compiled without the costly optimisations, and precompiled standard headers.
#
# Included by the top CMakeLists.txt after the compiler options are set; morvenna_tune_targets() is called once
# at its end, when every target exists.

include(CheckLinkerFlag)

# A faster linker than the default one links the many test programs in a fraction of its time: gold for gcc's
# objects, lld for clang's. (lld 14 mislinked gcc's exception tables in the file-by-file build: an exception the
# library threw into a test's EXPECT_THROW ended the program instead of being caught; gold links them right, at
# nearly lld's speed now that the debug information stays out of the links.)
option(MORVENNA_FAST_LINKER "Link with gold (gcc) or lld (clang) when the compiler can use it" ON)
if(MORVENNA_FAST_LINKER)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set(MORVENNA_LINKER gold)
    else()
        set(MORVENNA_LINKER lld)
    endif()
    check_linker_flag(CXX -fuse-ld=${MORVENNA_LINKER} MORVENNA_HAVE_${MORVENNA_LINKER})
    if(MORVENNA_HAVE_${MORVENNA_LINKER})
        add_link_options(-fuse-ld=${MORVENNA_LINKER})
    endif()
endif()

# Debug information in .dwo files beside the objects: the links copy only the references (a debugger finds the
# files in the build folder), which halves what every test program's link reads and writes.
option(MORVENNA_SPLIT_DWARF "Keep debug information out of the links (-gsplit-dwarf)" ON)
if(MORVENNA_SPLIT_DWARF AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf>)
endif()

# gcc's variable-tracking assignments (the pass that follows each variable through the optimised code for the
# debugger) cost an eighth of an optimised library's compile time; without them gcc places the variables by its plainer
# tracking, and the lines, types and frames are as before. Debug builds do not run the pass.
option(MORVENNA_VAR_TRACKING_ASSIGNMENTS "Track every variable through optimised code for the debugger (gcc)" OFF)
if(NOT MORVENNA_VAR_TRACKING_ASSIGNMENTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<CONFIG:RelWithDebInfo>:-fno-var-tracking-assignments>)
endif()

# Test programs compiled without optimisation (-O0) in the optimised builds: optimising test code at -O2 took two
# thirds of the build's compile time, and -Og still a fifth to a third more than -O0, which the few milliseconds a
# test body runs never paid back. The sanitizer build (Debug) runs the tests at -O0 as well.
# The libraries under test stay optimised as the program ships them; the benchmarks too.
option(MORVENNA_TEST_O0 "Compile the tests' own code with -O0 in optimised builds" ON)

# The tests' own code carries line tables only (-g1) in RelWithDebInfo builds: a failing test's backtrace still names
# its files and lines, while the types and variables of every GoogleTest template a test instantiates, which cost a
# quarter of a test batch's compile time, are left out. The Debug build (the sanitizer build, and the one to step
# through a test in) keeps everything; so does this option.
option(MORVENNA_TEST_FULL_DEBUG_INFO "Full debug information for the tests' own code in RelWithDebInfo builds" OFF)

# Precompiled headers: the standard headers nearly every source includes, and for the tests GoogleTest as well, each
# compiled once and shared by every target whose compiler options match (CMake's REUSE_FROM). A header of the project
# never goes in, so that what a source includes stays what it sees and the layering holds.
# Targets whose options differ are left out: position-independent code (Qt's targets) and the fuzzer's
# instrumentation, which either compiler refuses to mix with a header compiled without them.
# Measured per batch they save clang about a fifth of a test unit's time, while gcc came out slower with them: on
# by default for clang only.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(MORVENNA_PCH_DEFAULT ON)
else()
    set(MORVENNA_PCH_DEFAULT OFF)
endif()
option(MORVENNA_PCH "Precompile the standard headers and GoogleTest" ${MORVENNA_PCH_DEFAULT})
set(MORVENNA_PCH_STANDARD
    <algorithm> <any> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <functional>
    <initializer_list> <limits> <map> <memory> <optional> <set> <span> <stdexcept> <string> <string_view>
    <type_traits> <unordered_map> <utility> <variant> <vector>)

# ccache takes precompiled headers only with these relaxations (a header's macros and time stamps are not in its key).
if(MORVENNA_PCH AND CCACHE_PROGRAM)
    set(MORVENNA_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${MORVENNA_CCACHE_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${MORVENNA_CCACHE_LAUNCHER})
endif()

# TRUE in <out> when compiling against <target> brings Qt's usage requirements (its defines and -fPIC): it is a Qt
# target, or it passes one on through the libraries it links publicly; link-only dependencies do not count.
function(morvenna_pch_passes_qt_ out target)
    get_property(known GLOBAL PROPERTY MORVENNA_PCH_QT_${target} SET)
    if(known)
        get_property(result GLOBAL PROPERTY MORVENNA_PCH_QT_${target})
        set(${out} ${result} PARENT_SCOPE)
        return()
    endif()
    set(result FALSE)
    if(target MATCHES "^Qt6?::")
        set(result TRUE)
    elseif(TARGET ${target})
        get_target_property(aliased ${target} ALIASED_TARGET)
        if(aliased)
            morvenna_pch_passes_qt_(result ${aliased})
        else()
            get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
            morvenna_pch_any_qt_(result "${links}")
        endif()
    endif()
    set_property(GLOBAL PROPERTY MORVENNA_PCH_QT_${target} ${result})
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# TRUE in <out> when one of the libraries <links> passes Qt on.
function(morvenna_pch_any_qt_ out links)
    set(result FALSE)
    foreach(dep IN LISTS links)
        if(dep AND NOT dep MATCHES "^\\$<LINK_ONLY:" AND NOT dep MATCHES "-NOTFOUND$")
            morvenna_pch_passes_qt_(dep_qt ${dep})
            if(dep_qt)
                set(result TRUE)
                break()
            endif()
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# TRUE in <out> when <target> compiles against GoogleTest (it links it, directly or through a library).
function(morvenna_pch_uses_gtest_ out target)
    get_target_property(links ${target} LINK_LIBRARIES)
    set(result FALSE)
    set(seen)
    while(links)
        list(POP_FRONT links dep)
        if(NOT dep OR dep MATCHES "^\\$<LINK_ONLY:" OR dep IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${dep})
        if(dep MATCHES "^GTest::")
            set(result TRUE)
            break()
        endif()
        if(TARGET ${dep})
            get_target_property(more ${dep} INTERFACE_LINK_LIBRARIES)
            if(more)
                list(APPEND links ${more})
            endif()
        endif()
    endwhile()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# The C++ targets of <dir> and of the folders below it, in <out>.
function(morvenna_pch_targets_ out dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        morvenna_pch_targets_(more ${sub})
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Test code is what compiles against GoogleTest, except the benchmark program (it shares the tests' support).
function(morvenna_is_test_code_ out target)
    set(result FALSE)
    if(NOT target STREQUAL "morvenna_bench")
        morvenna_pch_uses_gtest_(result ${target})
    endif()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# The batches of <target>'s unity build made even: as few as batches of at most <most> files allow, their files shared
# out alike (57 files in batches of at most 32 make two of 29 and 28, not 32 and 25; 42 make two of 21, not 32 and 10).
function(morvenna_even_unity_batches_ target most)
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity OR NOT most GREATER 0)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    list(LENGTH sources count)
    if(count GREATER 0)
        math(EXPR batches "(${count} + ${most} - 1) / ${most}")
        math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
        set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${size})
    endif()
endfunction()

# The test code's options, the libraries' even unity batches and the shared precompiled headers, for every target of
# the project; called once at the end of the top CMakeLists.txt.
function(morvenna_tune_targets)
    set(test_options)
    if(MORVENNA_TEST_O0 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        set(test_options $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O0>)
    endif()
    if(NOT MORVENNA_TEST_FULL_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        list(APPEND test_options $<$<CONFIG:RelWithDebInfo>:-g1>)
    endif()
    morvenna_pch_targets_(targets ${PROJECT_SOURCE_DIR})
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        morvenna_is_test_code_(test ${target})
        if(test)
            target_compile_options(${target} PRIVATE ${test_options})
        else()
            morvenna_even_unity_batches_(${target} ${MORVENNA_UNITY_BATCH})
        endif()
    endforeach()

    if(NOT MORVENNA_PCH)
        return()
    endif()
    get_directory_property(base_options DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
    set(pch_source ${PROJECT_BINARY_DIR}/morvenna_pch.cpp)
    file(CONFIGURE OUTPUT ${pch_source} CONTENT "// The translation unit the shared precompiled headers are made in.\n")
    add_library(morvenna_pch_standard OBJECT ${pch_source})
    target_precompile_headers(morvenna_pch_standard PRIVATE ${MORVENNA_PCH_STANDARD})
    add_library(morvenna_pch_test OBJECT ${pch_source})
    target_link_libraries(morvenna_pch_test PRIVATE GTest::gtest)
    target_compile_options(morvenna_pch_test PRIVATE ${test_options})
    target_precompile_headers(morvenna_pch_test PRIVATE ${MORVENNA_PCH_STANDARD} <gtest/gtest.h>)
    foreach(pch morvenna_pch_standard morvenna_pch_test)
        set_target_properties(${pch} PROPERTIES UNITY_BUILD OFF)
        if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            # A header without its time stamp, which ccache needs to reuse it.
            target_compile_options(${pch} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
        endif()
    endforeach()

    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR target MATCHES "^morvenna_pch_")
            continue()
        endif()
        get_target_property(options ${target} COMPILE_OPTIONS)
        get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
        get_target_property(own_pch ${target} PRECOMPILE_HEADERS)
        get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
        if(pic OR own_pch OR reused)
            continue()
        endif()
        morvenna_is_test_code_(test ${target})
        # A target with options of its own (the fuzzer's instrumentation, a tool built optimised without the
        # sanitizers) compiles apart: the compiler refuses a header made with other options.
        set(expected ${base_options})
        if(test)
            list(APPEND expected ${test_options})
        endif()
        if(NOT "${options}" STREQUAL "${expected}")
            continue()
        endif()
        get_target_property(links ${target} LINK_LIBRARIES)
        morvenna_pch_any_qt_(qt "${links}")
        if(qt)
            continue()
        endif()
        if(test)
            target_precompile_headers(${target} REUSE_FROM morvenna_pch_test)
        else()
            target_precompile_headers(${target} REUSE_FROM morvenna_pch_standard)
        endif()
    endforeach()
endfunction()
