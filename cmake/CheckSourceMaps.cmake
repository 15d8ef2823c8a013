# Checks the maps a reader finds a unit's files by (run as a test: cmake -DSOURCE_DIR=<tree> -P ...):
#
# - Every source file of the library and program folders belongs to a unit (cmake/Units.cmake).
# - A unit whose source is split names each of its sources beside <Unit>.cpp in its header, and a header names no
#   source of its unit that does not exist.
# - In the folders that stand in for the platform's flat interfaces (gdi, wm, the back ends) a source may implement
#   functions of several headers; these sources are listed in the folder's own row of the table, | `folder/*` |.
# - ARCHITECTURE.md holds one row per unit, | `folder/Unit` | sources | form |, equal to what the tree holds.
#
# With -DPRINT_TABLE=ON the script prints the table's rows instead of checking (to paste after adding a unit).
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckSourceMaps: give -DSOURCE_DIR=<the source tree>")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Units.cmake)

set(unit_folders platform/rtl platform/gdi platform/wm platform/vcl platform/db platform/chart platform/gauge
    platform/backend/null platform/backend/qt controls grid shell numbers statistics tickets filters)

set(flat_folders platform/gdi platform/wm platform/backend/null platform/backend/qt)

set(faults "")
set(rows "")
foreach(folder IN LISTS unit_folders)
    file(GLOB headers RELATIVE ${SOURCE_DIR}/${folder} ${SOURCE_DIR}/${folder}/*.h)
    file(GLOB sources RELATIVE ${SOURCE_DIR}/${folder} ${SOURCE_DIR}/${folder}/*.cpp)
    list(SORT headers)
    list(SORT sources)
    set(flat_sources "")
    # Each source to its unit.
    foreach(header IN LISTS headers)
        string(REGEX REPLACE "\\.h$" "" unit "${header}")
        set(files_${unit} "")
    endforeach()
    foreach(source IN LISTS sources)
        morvenna_unit_of("${SOURCE_DIR}" "${folder}/${source}" owner)
        if(owner STREQUAL "" AND folder IN_LIST flat_folders)
            list(APPEND flat_sources "${source}")
        elseif(owner STREQUAL "")
            list(APPEND faults "${folder}/${source}: belongs to no unit (no header named after it or a prefix of it)")
        else()
            list(APPEND files_${owner} "${source}")
        endif()
    endforeach()
    foreach(header IN LISTS headers)
        string(REGEX REPLACE "\\.h$" "" unit "${header}")
        set(unit_sources "${files_${unit}}")
        list(LENGTH unit_sources count)
        file(READ ${SOURCE_DIR}/${folder}/${header} text)
        # The header's map of its sources.
        foreach(source IN LISTS unit_sources)
            if(NOT source STREQUAL "${unit}.cpp")
                string(REPLACE "." "\\." pattern "${source}")
                if(NOT text MATCHES "(^|[^A-Za-z0-9_])${pattern}")
                    list(APPEND faults "${folder}/${header}: does not name its source ${source}")
                endif()
            endif()
        endforeach()
        string(REGEX MATCHALL "${unit}(_[A-Za-z0-9]+)*\\.cpp" named "${text}")
        list(REMOVE_DUPLICATES named)
        foreach(source IN LISTS named)
            if(NOT EXISTS ${SOURCE_DIR}/${folder}/${source})
                list(APPEND faults "${folder}/${header}: names ${source}, which does not exist")
            endif()
        endforeach()
        # The unit's row.
        set(form "")
        if(EXISTS ${SOURCE_DIR}/${folder}/${unit}.form)
            set(form "${unit}.form")
        endif()
        if(unit_sources STREQUAL "")
            set(source_text "(header only)")
        else()
            list(JOIN unit_sources ", " source_text)
        endif()
        list(APPEND rows "| `${folder}/${unit}` | ${source_text} | ${form} |")
    endforeach()
    if(NOT flat_sources STREQUAL "")
        list(JOIN flat_sources ", " source_text)
        list(APPEND rows "| `${folder}/*` | ${source_text} |  |")
    endif()
endforeach()

if(PRINT_TABLE)
    foreach(row IN LISTS rows)
        message("${row}")
    endforeach()
    return()
endif()

# The table in ARCHITECTURE.md, row by row.
file(STRINGS ${SOURCE_DIR}/ARCHITECTURE.md table REGEX "^\\| `[a-z/]+/[A-Za-z0-9_*]+` \\|")
foreach(row IN LISTS rows)
    list(FIND table "${row}" at)
    if(at EQUAL -1)
        list(APPEND faults "ARCHITECTURE.md: the unit table lacks the row ${row}")
    endif()
endforeach()
foreach(row IN LISTS table)
    list(FIND rows "${row}" at)
    if(at EQUAL -1)
        list(APPEND faults "ARCHITECTURE.md: the unit table's row ${row} does not match the tree")
    endif()
endforeach()

list(LENGTH faults fault_count)
if(fault_count GREATER 0)
    foreach(fault IN LISTS faults)
        message("${fault}")
    endforeach()
    message(FATAL_ERROR "${fault_count} map(s) out of date (the table's rows: cmake -DSOURCE_DIR=. -DPRINT_TABLE=ON "
                        "-P cmake/CheckSourceMaps.cmake)")
endif()
message("Every unit's sources are mapped")
