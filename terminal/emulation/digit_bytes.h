// Digit bytes of the texts a host sends: decimal numbers (command parameters, termcap
// values). Hexadecimal strings (user-defined keys, palette colours, BinHex data) are read
// with platform/hex_digits.h.
#pragma once

// True for '0'-'9'.
constexpr bool IsDigit(int b) {
    return b >= '0' && b <= '9';
}
