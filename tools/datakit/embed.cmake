# Writes the bytes of IN as a C++ array ConsoleFontData in OUT.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" n)
math(EXPR bytes "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" body "${body}")
file(WRITE "${OUT}.tmp" "// Generated from the console font at build time.\n#include <cstddef>\n#include <cstdint>\n"
     "extern const uint8_t ConsoleFontData[] = {\n${body}\n};\nextern const size_t ConsoleFontSize = ${bytes};\n")
file(RENAME "${OUT}.tmp" "${OUT}")
