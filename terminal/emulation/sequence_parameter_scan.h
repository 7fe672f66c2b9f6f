// ScanSequenceParameters: reads the parameters and final byte of a control sequence of the
// form hosts send most (colours, cursor positions, erases): ESC [ then numbers of at most
// four digits separated by ';', then a final byte, all within the 32 bytes after the '['.
// The digits and separators are found for all 32 bytes at once and each number is converted
// without a branch on its length, which changes from one sequence to the next in a way the
// processor cannot foresee; where the processor has no SSE2 the bytes are classed one at a
// time. Anything else is left to the caller's byte-by-byte reading.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The bytes after the '[' that ScanSequenceParameters classes.
inline constexpr std::size_t kParameterScanBytes = 32;
// The bytes after the '[' that it may read: a number that starts in the last classed byte
// is read as a word of four bytes.
inline constexpr std::size_t kParameterScanReadBytes = kParameterScanBytes + 3;
// The numbers a scan takes; a sequence with more is left to the caller.
inline constexpr int kParameterScanNumbers = 8;

struct ParameterScan {
    // The bytes after the '[' up to and with the final; 0 when they are not of the form.
    std::size_t length = 0;
    int count = 0;
    // The largest of the numbers.
    int largest = 0;
    platform::BYTE finalByte = 0;
};

namespace sequence_parameter_scan {

// Bit i set where bytes[i] is an ASCII digit, and where it is ';'.
struct ByteClasses {
    std::uint32_t digits = 0;
    std::uint32_t separators = 0;
};

// The classes of the 16 bytes from bytes on, as the low 16 bits of each mask.
inline ByteClasses ClassifyBlock(const platform::BYTE* bytes) {
#if defined(__SSE2__)
    // Signed comparisons: the bytes from 0x80 on are negative and so below '0'.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i digits = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                                         _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
    const __m128i separators = _mm_cmpeq_epi8(v, _mm_set1_epi8(';'));
    return {static_cast<std::uint32_t>(_mm_movemask_epi8(digits)),
            static_cast<std::uint32_t>(_mm_movemask_epi8(separators))};
#else
    ByteClasses classes;
    for (std::uint32_t i = 0; i < 16; ++i) {
        classes.digits |= (bytes[i] >= '0' && bytes[i] <= '9' ? 1u : 0u) << i;
        classes.separators |= (bytes[i] == ';' ? 1u : 0u) << i;
    }
    return classes;
#endif
}

// The classes of the kParameterScanBytes bytes from bytes on; the second block is read only
// when every byte of the first is a digit or ';'.
inline ByteClasses ClassifyBytes(const platform::BYTE* bytes) {
    ByteClasses classes = ClassifyBlock(bytes);
    if ((classes.digits | classes.separators) == 0xFFFFu) {
        const ByteClasses second = ClassifyBlock(bytes + 16);
        classes.digits |= second.digits << 16;
        classes.separators |= second.separators << 16;
    }
    return classes;
}

// The value of the `count` (0 to 4) digits from bytes on (four bytes readable): the digits
// are moved to the top of a 32-bit word behind leading zeros, then combined in pairs.
inline int SmallNumber(const platform::BYTE* bytes, int count) {
    std::uint32_t word;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, sizeof word);
    } else {
        word = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
               std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    }
    // Widened, so that no digits shift the whole word out.
    word = static_cast<std::uint32_t>(std::uint64_t{word & 0x0F0F0F0Fu} << (32 - 8 * count));
    // Byte 0 is the most significant digit: each 16-bit half becomes its two digits' value.
    word = (word & 0x000F000Fu) * 10 + ((word >> 8) & 0x000F000Fu);
    return static_cast<int>((word & 0xFFFFu) * 100 + (word >> 16));
}

}  // namespace sequence_parameter_scan

// `bytes` are the kParameterScanReadBytes bytes after the '['; the numbers go to `values`.
// Inlined into its caller, whose stores of the results then stay in registers.
[[gnu::always_inline]] inline ParameterScan ScanSequenceParameters(
    const platform::BYTE* bytes, int (&values)[kParameterScanNumbers]) {
    using namespace sequence_parameter_scan;
    const ByteClasses classes = ClassifyBytes(bytes);
    const int end = std::countr_one(classes.digits | classes.separators);
    if (end >= static_cast<int>(kParameterScanBytes)) {
        return {};
    }
    const platform::BYTE finalByte = bytes[end];
    if (finalByte < 0x40 || finalByte > 0x7E) {
        return {};
    }
    const std::uint32_t inside = (std::uint32_t{1} << end) - 1;
    // A number of more than four digits is left to the caller: tested once for all of them.
    // Bit i of fours is set where bytes i to i + 3 are digits.
    const std::uint32_t digits = classes.digits & inside;
    const std::uint32_t pairs = digits & (digits >> 1);
    const std::uint32_t fours = pairs & (pairs >> 2);
    if ((fours & (digits >> 4)) != 0) {
        return {};
    }
    // Each number ends at a separator or at the final.
    std::uint32_t ends = (classes.separators & inside) | (std::uint32_t{1} << end);
    ParameterScan scan;
    int at = 0;
    do {
        if (scan.count == kParameterScanNumbers) {
            return {};
        }
        const int next = std::countr_zero(ends);
        const int value = SmallNumber(bytes + at, next - at);
        values[scan.count++] = value;
        scan.largest = std::max(scan.largest, value);
        at = next + 1;
        ends &= ends - 1;
    } while (ends != 0);
    scan.finalByte = finalByte;
    scan.length = static_cast<std::size_t>(end) + 1;
    return scan;
}
