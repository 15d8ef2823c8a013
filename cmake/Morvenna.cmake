# Helpers shared by every folder's CMakeLists.txt.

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

# morvenna_test(<name> SOURCES ... [DEPS ...])
# A GoogleTest executable test_<name>, registered as one CTest test so that ctest -j runs the executables in
# parallel. Every test links the shared test support (temporary folders and installations, scripted answers).
find_package(GTest REQUIRED)
function(morvenna_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(test_${name} ${ARG_SOURCES})
    target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} morvenna_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "MORVENNA_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
