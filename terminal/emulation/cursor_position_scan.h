// ScanCursorPosition: reads the parameters and final byte of the sequence that full-screen
// programs send before almost every write, ESC [ row ; column H, from the sixteen bytes that
// follow the '['. The numbers are found and converted without a branch on their lengths,
// which change from one sequence to the next in a way the processor cannot foresee; where
// the processor has no SSE2 the digits are found one byte at a time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The bytes after the '[' that ScanCursorPosition reads: the caller makes sure that this many
// may be read.
inline constexpr std::size_t kCursorPositionScanBytes = 16;

// One or two numbers of one to four digits, separated by ';', then a final byte (0x40-0x7E).
struct CursorPositionScan {
    // The bytes after the '[' up to and with the final; 0 when they are not of that form.
    std::size_t length = 0;
    int row = 0;
    // 0 when the sequence has one number only.
    int column = 0;
    platform::BYTE finalByte = 0;
};

namespace cursor_position_scan {

// Bit i set where bytes[i] is an ASCII digit.
inline unsigned DigitBits(const platform::BYTE* bytes) {
#if defined(__SSE2__)
    // Signed comparisons: the bytes from 0x80 on are negative and so below '0'.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i digits = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                                         _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
    return static_cast<unsigned>(_mm_movemask_epi8(digits));
#else
    unsigned bits = 0;
    for (std::size_t i = 0; i < kCursorPositionScanBytes; ++i) {
        bits |= (bytes[i] >= '0' && bytes[i] <= '9' ? 1u : 0u) << i;
    }
    return bits;
#endif
}

// The value of the `count` (1 to 4) digits from bytes on (four bytes readable): the digits
// are moved to the top of a 32-bit word behind leading zeros, then combined in pairs.
inline int SmallNumber(const platform::BYTE* bytes, int count) {
    std::uint32_t word = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                         std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    word = (word & 0x0F0F0F0Fu) << (8 * (4 - count));
    // Byte 0 is the most significant digit: each 16-bit half becomes its two digits' value.
    word = (word & 0x000F000Fu) * 10 + ((word >> 8) & 0x000F000Fu);
    return static_cast<int>((word & 0xFFFFu) * 100 + (word >> 16));
}

}  // namespace cursor_position_scan

// `bytes` are the kCursorPositionScanBytes bytes after the '['.
inline CursorPositionScan ScanCursorPosition(const platform::BYTE* bytes) {
    using cursor_position_scan::SmallNumber;
    const unsigned digits = cursor_position_scan::DigitBits(bytes);
    const int first = std::countr_one(digits);
    if (first == 0 || first > 4) {
        return {};
    }
    CursorPositionScan scan;
    scan.row = SmallNumber(bytes, first);
    int end = first;
    if (bytes[first] == ';') {
        const int second = std::countr_one(digits >> (first + 1));
        if (second == 0 || second > 4) {
            return {};
        }
        scan.column = SmallNumber(bytes + first + 1, second);
        end = first + 1 + second;
    }
    const platform::BYTE finalByte = bytes[end];
    if (finalByte < 0x40 || finalByte > 0x7E) {
        return {};
    }
    scan.finalByte = finalByte;
    scan.length = static_cast<std::size_t>(end) + 1;
    return scan;
}
