// Reading numbers out of option texts the way the run-time library's wide scanf and atoi
// do, on UTF-16 text, with every read bounded.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

// Reads left to right through a text.
class YTextScanner {
public:
    explicit YTextScanner(std::u16string_view text) : text_(text) {}

    // "%d": white space, a sign, decimal digits; false (nothing consumed) without a digit.
    // Out-of-range numbers clamp to the 32-bit signed range.
    bool ReadInt(platform::LONG& value);
    // "%lu": as ReadInt, a negative number wrapping modulo 2^32 and the magnitude clamped at
    // 4294967295.
    bool ReadUnsigned(platform::DWORD& value);
    // A literal character; false when the next character is another.
    bool ReadChar(char16_t c);
    // "%Ns": white space, then at most `maxLength` characters up to the next white space;
    // false when nothing is left.
    bool ReadWord(std::u16string& word, std::size_t maxLength);

private:
    bool ReadMagnitude(bool& negative, unsigned long long& magnitude);

    std::u16string_view text_;
    std::size_t position_ = 0;
};

// A sign and a magnitude read from a text, as 32-bit numbers: signed, clamped to the signed
// range; unsigned as strtoul on a 32-bit long reads them, a negative number wrapping
// modulo 2^32 and the magnitude clamped at 4294967295.
platform::LONG SignedFromMagnitude(bool negative, unsigned long long magnitude);
platform::DWORD UnsignedFromMagnitude(bool negative, unsigned long long magnitude);

// atoi of a token: its leading number, 0 when there is none.
platform::LONG TextToInt(std::u16string_view text);
