// Digit bytes of the texts a host sends: decimal numbers (command parameters, termcap
// values) and hexadecimal strings (user-defined keys, palette colours, BinHex data).
#pragma once

// True for '0'-'9'.
constexpr bool IsDigit(int b) {
    return b >= '0' && b <= '9';
}

// 0-15 for '0'-'9', 'a'-'f' and 'A'-'F'; -1 for any other byte.
constexpr int HexDigit(int b) {
    if (IsDigit(b)) {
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
