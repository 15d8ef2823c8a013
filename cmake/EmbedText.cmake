# cmake -DINPUT=<file> -DOUTPUT=<header> -DIDENT=<name> -P EmbedText.cmake
# Writes a header defining `inline constexpr std::string_view <name>` holding the file's bytes (a raw string).
file(READ ${INPUT} text)
set(delimiter "mvtext")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${INPUT} contains the raw string delimiter )${delimiter}\"")
endif()
file(WRITE ${OUTPUT}.tmp "// Generated from ${INPUT}; do not edit.\n#pragma once\n#include <string_view>\n"
     "inline constexpr std::string_view ${IDENT} = R\"${delimiter}(${text})${delimiter}\";\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
