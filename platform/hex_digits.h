// Hexadecimal digits of texts and file formats, read and written the same way everywhere:
// the value of a digit character (bytes or UTF-16 units alike) and the digit of a value.
#pragma once

namespace platform {

// 0-15 for '0'-'9', 'a'-'f' and 'A'-'F'; -1 for any other character.
constexpr int HexDigitValue(int c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The digit of the low four bits of `value`, in lower or upper case.
constexpr char LowerHexDigit(unsigned value) {
    return "0123456789abcdef"[value & 0xF];
}
constexpr char UpperHexDigit(unsigned value) {
    return "0123456789ABCDEF"[value & 0xF];
}

}  // namespace platform
