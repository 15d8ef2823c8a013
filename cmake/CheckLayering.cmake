# Checks that every #include of the sources points down the layers (run as a test: cmake -DSOURCE_DIR=<tree> -P ...).
#
#   program (shell numbers statistics tickets filters) -> grid -> controls -> platform
#   inside platform: rtl < gdi < wm < vcl < db, chart, gauge (the last three side by side, none using another);
#   the backends (backend/null, backend/qt) on wm, neither using the other.
#
# A folder may include its own headers and those of the layers below it. A testing/ folder is a helper of tests and
# may use the testing helpers below it too. The entry point (app/), the build tools (tools/), the tests, the
# benchmarks and the fuzz targets stand above everything. The headers of Qt, SQLite, FreeType, fontconfig, libjpeg,
# FriBidi and utf8proc are included only where their backend or engine lives.
#
# Inside the program a window is a unit with a form description (Unit.form beside Unit.h; a Unit_Concern.cpp is part
# of Unit); every other unit is an engine and runs without windows: it includes no framework form
# (platform/vcl/Forms.h), nothing of controls/ or grid/, and no window's header. The few window files without a
# description of their own are listed below.
#
# Every include that breaks a rule is listed with its file, and the script fails.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayering: give -DSOURCE_DIR=<the source tree>")
endif()

# The layers a folder may include, besides its own. The longest matching folder names a file's layer.
set(below_rtl "")
set(below_gdi "platform/rtl")
set(below_wm "platform/rtl;platform/gdi")
set(below_vcl "platform/rtl;platform/gdi;platform/wm")
set(below_engines "platform/rtl;platform/gdi;platform/wm;platform/vcl")
set(below_backend "platform/rtl;platform/gdi;platform/wm")
set(platform_for_library "platform/rtl;platform/gdi;platform/wm;platform/vcl;platform/db;platform/chart;platform/gauge")
set(program_folders "shell;numbers;statistics;tickets;filters")

set(layer_names platform/rtl platform/gdi platform/wm platform/vcl platform/db platform/chart platform/gauge
    platform/backend/null platform/backend/qt controls grid ${program_folders})
set(allowed_platform/rtl "${below_rtl}")
set(allowed_platform/gdi "${below_gdi}")
set(allowed_platform/wm "${below_wm}")
set(allowed_platform/vcl "${below_vcl}")
set(allowed_platform/db "${below_engines}")
set(allowed_platform/chart "${below_engines}")
set(allowed_platform/gauge "${below_engines}")
set(allowed_platform/backend/null "${below_backend}")
set(allowed_platform/backend/qt "${below_backend}")
set(allowed_controls "${platform_for_library}")
set(allowed_grid "${platform_for_library};controls")
set(allowed_shell "${platform_for_library};controls;grid;${program_folders}")
foreach(folder IN LISTS program_folders)
    set(allowed_${folder} "${allowed_shell}")
endforeach()

# The program's window files that have no form description of their own.
set(window_files_without_form
    shell/Morvenna.h shell/Morvenna.cpp            # the start-up, which makes the windows
    shell/GridCommands.h shell/GridCommands.cpp    # the main window's grid commands
    tickets/RuleEditor.h tickets/RuleEditor.cpp    # the rule editors' shared design
    shell/GaugeProgress.h shell/GaugeProgress.cpp  # a long command's progress on its window's gauge
    tickets/U_TicketPrivate.h)                     # the ticket window's own declarations

include(${CMAKE_CURRENT_LIST_DIR}/Units.cmake)

# Whether a program file (or header) belongs to a window: its unit has a form description.
function(is_window path out)
    if(path IN_LIST window_files_without_form)
        set(${out} TRUE PARENT_SCOPE)
        return()
    endif()
    get_filename_component(dir "${path}" DIRECTORY)
    morvenna_unit_of("${SOURCE_DIR}" "${path}" unit)
    if(NOT unit STREQUAL "" AND EXISTS "${SOURCE_DIR}/${dir}/${unit}.form")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# Headers of the third-party libraries and the one folder each may be included in.
set(foreign_patterns "^Q[A-Za-z]*$|^Qt[A-Za-z]*/" "^sqlite3" "^ft2build|^freetype/" "^fontconfig/" "^jpeglib|^jerror" "^fribidi"
    "^utf8proc")
set(foreign_homes "platform/backend/qt" "platform/db" "platform/gdi" "platform/gdi" "platform/gdi" "platform/gdi"
    "platform/rtl")

# The layer a path (relative to the tree) lies in; empty for the folders above every layer.
function(layer_of path out)
    set(best "")
    foreach(name IN LISTS layer_names)
        string(LENGTH "${name}" len)
        string(LENGTH "${best}" best_len)
        if(path MATCHES "^${name}/" AND len GREATER best_len)
            set(best "${name}")
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(globs "")
foreach(folder IN ITEMS platform controls grid ${program_folders} app tools tests bench fuzz)
    list(APPEND globs ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
endforeach()
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES false ${globs})
set(faults "")
foreach(file IN LISTS sources)
    # The checker's own fixture breaks every rule on purpose.
    if(file MATCHES "^tests/data/")
        continue()
    endif()
    layer_of("${file}" layer)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${line}")
        # Third-party headers: only in their home.
        set(i 0)
        foreach(pattern IN LISTS foreign_patterns)
            list(GET foreign_homes ${i} home)
            math(EXPR i "${i} + 1")
            if(target MATCHES "${pattern}" AND NOT file MATCHES "^${home}/")
                list(APPEND faults "${file}: includes <${target}>, which only ${home}/ may include")
            endif()
        endforeach()
        if(layer STREQUAL "")
            continue()
        endif()
        layer_of("${target}" target_layer)
        # A testing helper is for tests only: the layers' own sources never include one.
        if(target MATCHES "/testing/" AND NOT file MATCHES "/testing/")
            list(APPEND faults "${file}: includes \"${target}\", a test helper")
            continue()
        endif()
        if(layer IN_LIST program_folders)
            is_window("${file}" file_is_window)
            set(target_is_window FALSE)
            if(target_layer IN_LIST program_folders)
                is_window("${target}" target_is_window)
            endif()
            if(NOT file_is_window AND (target STREQUAL "platform/vcl/Forms.h" OR target_layer STREQUAL "controls"
                                       OR target_layer STREQUAL "grid" OR target_is_window))
                string(CONCAT fault "${file}: includes \"${target}\": an engine (a unit without a form) includes "
                                    "no form, control, grid or window")
                list(APPEND faults "${fault}")
            endif()
        endif()
        if(target_layer STREQUAL "" OR target_layer STREQUAL layer)
            # Not one of ours from the tree root (a standard header, a file of the same folder, a generated file),
            # or the file's own layer.
            if(NOT target MATCHES "^(app|tools|tests|bench|fuzz)/")
                continue()
            endif()
        endif()
        set(allowed "${allowed_${layer}}")
        if(target_layer IN_LIST allowed)
            continue()
        endif()
        if(target_layer STREQUAL "")
            string(REGEX MATCH "^[^/]+" target_layer "${target}")
        endif()
        list(APPEND faults "${file}: includes \"${target}\": ${layer} may not use ${target_layer}")
    endforeach()
endforeach()

if(faults)
    list(LENGTH faults count)
    string(REPLACE ";" "\n" text "${faults}")
    message(FATAL_ERROR "${count} include(s) point up the layers:\n${text}")
endif()
list(LENGTH sources count)
message(STATUS "Layering: the includes of ${count} files point down")
