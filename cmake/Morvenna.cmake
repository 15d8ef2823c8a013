# Helpers shared by every folder's CMakeLists.txt.

set(MORVENNA_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# morvenna_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Makes the static library morvenna_<name> (alias morvenna::<name>); every header is included from the project root,
# as in #include "platform/rtl/SysUtils.h".
function(morvenna_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(morvenna_${name} STATIC ${ARG_SOURCES})
    add_library(morvenna::${name} ALIAS morvenna_${name})
    target_include_directories(morvenna_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(morvenna_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# morvenna_test(<name> SOURCES ... [DEPS ...] [PROGRAM <program>] [QT OFFSCREEN|XVFB])
# A GoogleTest executable test_<name>, registered as one CTest test so that ctest -j runs the executables in
# parallel. Every test links the shared test support (temporary folders and installations, scripted answers), and
# runs with a temporary folder of its own that its runner removes (cmake/RunTestGroup.cmake).
# With PROGRAM the sources go into the executable test_<program> that the other tests of that PROGRAM share, from
# this folder or others (compiled in a few unity batches instead of one per test, and linked once), and the CTest
# test <name> runs there the test suites its own sources define. Tests that need a process of their own (the counting
# allocator's, a registry's that must hold only its own entries) keep an executable of their own.
# QT: the program makes the Qt application before its tests (tests/platform/backend/qt/QtTestMain.cpp); OFFSCREEN
# runs it on Qt's offscreen platform, XVFB on an X server of its own with a window manager (run_under_xvfb.sh), which
# every test of the group gets afresh. A program's tests all run on one kind of platform.
find_package(GTest REQUIRED)
function(morvenna_test name)
    cmake_parse_arguments(ARG "" "PROGRAM;QT" "SOURCES;DEPS" ${ARGN})
    set(main GTest::gtest_main)
    set(launcher)
    set(environment "MORVENNA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
    if(ARG_QT STREQUAL "OFFSCREEN")
        list(APPEND environment "QT_QPA_PLATFORM=offscreen")
    elseif(ARG_QT STREQUAL "XVFB")
        set(launcher ${PROJECT_SOURCE_DIR}/tests/platform/backend/qt/run_under_xvfb.sh)
    elseif(ARG_QT)
        message(FATAL_ERROR "morvenna_test(${name}): QT is OFFSCREEN or XVFB, not ${ARG_QT}")
    endif()
    if(ARG_QT)
        set(main ${PROJECT_SOURCE_DIR}/tests/platform/backend/qt/QtTestMain.cpp)
        list(APPEND ARG_DEPS morvenna_backend_qt_testing)
    endif()

    if(ARG_PROGRAM)
        set(program test_${ARG_PROGRAM})
    else()
        set(program test_${name})
    endif()
    if(NOT TARGET ${program})
        add_executable(${program})
        target_link_libraries(${program} PRIVATE morvenna_test_support GTest::gtest GTest::gmock)
        if(ARG_QT)
            target_sources(${program} PRIVATE ${main})
            if(ARG_QT STREQUAL "OFFSCREEN")
                # The platform these tests are written for, also when the program is started by hand.
                target_compile_definitions(${program} PRIVATE MORVENNA_QT_TEST_PLATFORM="offscreen")
            endif()
        else()
            target_link_libraries(${program} PRIVATE ${main})
        endif()
        set_property(TARGET ${program} PROPERTY MORVENNA_TEST_QT "${ARG_QT}")
    else()
        get_target_property(program_qt ${program} MORVENNA_TEST_QT)
        if(NOT "${program_qt}" STREQUAL "${ARG_QT}")
            message(FATAL_ERROR "morvenna_test(${name}): ${program} runs its tests with QT '${program_qt}'")
        endif()
    endif()
    set(sources)
    foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(source ${source} ABSOLUTE)
        list(APPEND sources ${source})
    endforeach()
    # A source that two groups share (a fixture's) goes in once.
    get_target_property(present ${program} SOURCES)
    foreach(source IN LISTS sources)
        if(NOT source IN_LIST present)
            target_sources(${program} PRIVATE ${source})
        endif()
    endforeach()
    target_link_libraries(${program} PRIVATE ${ARG_DEPS})

    # Every test runs through the one runner, which gives the run a temporary folder of its own and removes it however
    # the program ends; a program of its own runs as a group that holds all its suites.
    string(REPLACE ";" "," source_list "${sources}")
    set(groups)
    if(ARG_PROGRAM)
        # The program's groups, written out once every folder has added its own (morvenna_write_test_groups).
        set_property(GLOBAL APPEND PROPERTY MORVENNA_TEST_PROGRAMS ${program})
        set_property(GLOBAL APPEND PROPERTY MORVENNA_TEST_GROUPS_${program} "${name}=${source_list}")
        set(groups -DGROUPS=${PROJECT_BINARY_DIR}/test_groups/${program}.txt)
    endif()
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DGROUP=${name}
                                  -DSOURCES=${source_list} ${groups} -DLAUNCHER=${launcher}
                                  -P ${MORVENNA_CMAKE_DIR}/RunTestGroup.cmake)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# morvenna_write_test_groups()
# Writes the groups of every shared test program (morvenna_test with PROGRAM) to test_groups/<program>.txt, a line
# "<name>=<source>,<source>..." each, where each group's run checks that no other group defines its suites.
function(morvenna_write_test_groups)
    get_property(programs GLOBAL PROPERTY MORVENNA_TEST_PROGRAMS)
    list(REMOVE_DUPLICATES programs)
    foreach(program IN LISTS programs)
        get_property(groups GLOBAL PROPERTY MORVENNA_TEST_GROUPS_${program})
        string(REPLACE ";" "\n" text "${groups}")
        file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/test_groups/${program}.txt CONTENT "${text}\n")
    endforeach()
endfunction()

# morvenna_form_descriptions(<target> FILES <file>...)
# Builds each text form description into the target: for "U_Select.form" the generated header "U_Select.form.h"
# (on the target's include path) defines `inline constexpr std::string_view U_Select_form`, the file's text. The unit
# hands it to the form loader (vcl::RegisterComponentDescription / ReadComponentDescription).
# Pictures stay files: a description names one as `Glyph.Data = {file 'pictures/ok.bmp'}` (the file's bytes) or
# `Picture.Data = {picture 'pictures/logo.jpg'}` (a picture's class and bytes), relative to the description's folder,
# and the build inlines it (EmbedFormDescription.cmake); a changed picture rebuilds the header.
function(morvenna_form_descriptions target)
    cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
    morvenna_embed_headers_(${target} form_descriptions ${MORVENNA_CMAKE_DIR}/EmbedFormDescription.cmake DEPFILE
                            FILES ${ARG_FILES})
endfunction()

# morvenna_embed_files(<target> FILES <file>...)
# Builds each file's bytes into the target: for "lmd_glyph_kinds.bmp" the generated header "lmd_glyph_kinds.bmp.h"
# (on the target's include path) defines `inline constexpr unsigned char lmd_glyph_kinds_bmp[]`. A changed file
# rebuilds the header.
function(morvenna_embed_files target)
    cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
    morvenna_embed_headers_(${target} embedded_files ${MORVENNA_CMAKE_DIR}/EmbedBinary.cmake FILES ${ARG_FILES})
endfunction()

# What the two above share: one header per file, written by <script> into <subdir> of the binary folder, which goes on
# the target's include path. DEPFILE: the script also lists the further files the header was made from.
function(morvenna_embed_headers_ target subdir script)
    cmake_parse_arguments(ARG "DEPFILE" "" "FILES" ${ARGN})
    set(outdir ${CMAKE_CURRENT_BINARY_DIR}/${subdir})
    set(headers)
    foreach(file IN LISTS ARG_FILES)
        get_filename_component(input ${file} ABSOLUTE)
        get_filename_component(name ${file} NAME)
        string(MAKE_C_IDENTIFIER ${name} ident)
        set(header ${outdir}/${name}.h)
        set(depfile)
        if(ARG_DEPFILE)
            set(depfile DEPFILE ${header}.d)
        endif()
        add_custom_command(OUTPUT ${header}
            COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${header} -DIDENT=${ident} -P ${script}
            DEPENDS ${input} ${script}
            ${depfile}
            COMMENT "Embedding ${name}" VERBATIM)
        list(APPEND headers ${header})
    endforeach()
    target_sources(${target} PRIVATE ${headers})
    target_include_directories(${target} PRIVATE ${outdir})
endfunction()
