// WellFormedUtf8At: the strict reading of one UTF-8 character, on which every UTF-8
// decoder agrees: the shortest form, no surrogate, nothing past U+10FFFF, and no control
// (below 0x20, or 0x7F). What it refuses is left to a decoder's own rules.
#pragma once

#include <cstddef>

#include "platform/types.h"

// The length (1 to 4) of the well-formed character that is not a control at the front of
// the `size` bytes (at least 1), its code point in ch; 0 when there is none.
inline int WellFormedUtf8At(const platform::BYTE* bytes, std::size_t size, char32_t& ch) {
    const platform::BYTE lead = bytes[0];
    if (lead < 0x80) {
        ch = lead;
        return lead < 0x20 || lead == 0x7F ? 0 : 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        // Two bytes, the most common form beyond ASCII: no overlong form reaches here.
        if (size < 2 || (bytes[1] & 0xC0) != 0x80) {
            return 0;
        }
        ch = static_cast<char32_t>((lead & 0x1F) << 6 | (bytes[1] & 0x3F));
        return 2;
    }
    // The length and the range of the second byte that excludes overlong forms,
    // surrogates and code points past U+10FFFF.
    int length = 0;
    platform::BYTE low = 0x80;
    platform::BYTE high = 0xBF;
    if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (size < static_cast<std::size_t>(length) || bytes[1] < low || bytes[1] > high) {
        return 0;
    }
    char32_t value = lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    ch = value;
    return length;
}
