# cmake -DINPUT=<file> -DOUTPUT=<header> -DIDENT=<name> -P EmbedFormDescription.cmake
# Writes a header defining `inline constexpr std::string_view <name>` holding the description's text (a raw string),
# with every picture file it names inlined as binary data, and the depfile <header>.d naming those files.
#
# A description names a file as the value of a binary property, in one of two forms:
#     Glyph.Data = {file 'pictures/ok.bmp'}          the file's bytes (a bitmap's or an icon's "Data")
#     Picture.Data = {picture 'pictures/logo.jpg'}   a picture's "Data": the graphic class the extension stands for
#                                                    (.bmp TBitmap, .jpg/.jpeg TJPEGImage, .ico TIcon), then the bytes
# The path is relative to the description's folder. The value becomes {<hex>} on the same line, so the line numbers
# of the loader's error messages still name the lines of the file.
cmake_minimum_required(VERSION 3.25)
file(READ ${INPUT} text)
get_filename_component(base ${INPUT} DIRECTORY)

# Two hexadecimal digits of a number below 256.
function(hex_byte value out)
    math(EXPR high "${value} / 16")
    math(EXPR low "${value} % 16")
    set(digits 0 1 2 3 4 5 6 7 8 9 A B C D E F)
    list(GET digits ${high} h)
    list(GET digits ${low} l)
    set(${out} "${h}${l}" PARENT_SCOPE)
endfunction()

string(REPLACE " " "\\ " depends "${INPUT}") # never empty: a depfile without dependencies goes missing
string(REGEX MATCHALL "=[ \t]*{[ \t]*(file|picture)[ \t]+'[^'\n]*'[ \t]*}" references "${text}")
list(REMOVE_DUPLICATES references)
foreach(reference IN LISTS references)
    string(REGEX REPLACE "^=[ \t]*{[ \t]*(file|picture)[ \t]+'([^'\n]*)'[ \t]*}$" "\\1" kind "${reference}")
    string(REGEX REPLACE "^=[ \t]*{[ \t]*(file|picture)[ \t]+'([^'\n]*)'[ \t]*}$" "\\2" path "${reference}")
    get_filename_component(source "${path}" ABSOLUTE BASE_DIR "${base}")
    if(NOT EXISTS "${source}" OR IS_DIRECTORY "${source}")
        message(FATAL_ERROR "${INPUT}: the picture file ${path} does not exist (looked for ${source})")
    endif()
    file(READ "${source}" bytes HEX)
    string(TOUPPER "${bytes}" bytes)
    if(kind STREQUAL "picture")
        get_filename_component(extension "${source}" LAST_EXT)
        string(TOLOWER "${extension}" extension)
        if(extension STREQUAL ".bmp")
            set(class TBitmap)
        elseif(extension STREQUAL ".jpg" OR extension STREQUAL ".jpeg")
            set(class TJPEGImage)
        elseif(extension STREQUAL ".ico")
            set(class TIcon)
        else()
            message(FATAL_ERROR "${INPUT}: ${path} is no picture file (.bmp, .jpg, .jpeg or .ico)")
        endif()
        string(LENGTH "${class}" length)
        hex_byte(${length} prefix)
        string(HEX "${class}" name)
        string(TOUPPER "${name}" name)
        set(bytes "${prefix}${name}${bytes}")
    endif()
    string(REPLACE "${reference}" "= {${bytes}}" text "${text}")
    string(REPLACE " " "\\ " escaped "${source}")
    list(APPEND depends "${escaped}")
endforeach()

set(delimiter "mvtext")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${INPUT} contains the raw string delimiter )${delimiter}\"")
endif()
file(WRITE ${OUTPUT}.tmp "// Generated from ${INPUT}; do not edit.\n#pragma once\n#include <string_view>\n"
     "inline constexpr std::string_view ${IDENT} = R\"${delimiter}(${text})${delimiter}\";\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
list(REMOVE_DUPLICATES depends)
list(JOIN depends " " depends)
string(REPLACE " " "\\ " target "${OUTPUT}")
file(WRITE ${OUTPUT}.d "${target}: ${depends}\n")
