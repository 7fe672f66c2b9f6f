// The value of a hexadecimal digit byte, for the strings a host sends in hexadecimal
// (user-defined keys, palette colours, BinHex data).
#pragma once

// 0-15 for '0'-'9', 'a'-'f' and 'A'-'F'; -1 for any other byte.
constexpr int HexDigit(int b) {
    if (b >= '0' && b <= '9') {
        return b - '0';
    }
    if (b >= 'a' && b <= 'f') {
        return b - 'a' + 10;
    }
    if (b >= 'A' && b <= 'F') {
        return b - 'A' + 10;
    }
    return -1;
}
