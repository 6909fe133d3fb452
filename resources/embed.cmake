# Writes OUT, a C++ source that holds the bytes of IN as the array SYMBOL.
# Usage: cmake -DIN=file -DOUT=file.cpp -DSYMBOL=name -P embed.cmake
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n" body "${body}")
set(text "// Generated from ${IN}; do not edit.\n#include <cstddef>\n")
string(APPEND text "extern \"C\" const unsigned char ${SYMBOL}[] = {\n${body}0x00};\n")
string(APPEND text "extern \"C\" const std::size_t ${SYMBOL}_size = ${size};\n")
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
