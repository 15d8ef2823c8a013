# cmake -DINPUT=<file> -DOUTPUT=<header> -DIDENT=<name> -P EmbedBinary.cmake
# Writes a header defining `inline constexpr unsigned char <name>[]`, the file's bytes (a picture a library unit
# keeps as a resource). The header is rewritten only when the bytes changed.
cmake_minimum_required(VERSION 3.25)
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp "// Generated from ${INPUT}; do not edit.\n#pragma once\n"
     "inline constexpr unsigned char ${IDENT}[] = {\n    ${bytes}\n};\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
