// EndOfPrintableAscii and CopyPrintableAscii: the SSE2 scan and the portable loop that
// finishes (or replaces) it.
#include "terminal/emulation/printable_ascii_scan.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// The bits of the sixteen bytes that are 0x20 to 0x7E. A signed comparison: the bytes from
// 0x80 on are negative, so "above 0x1F" holds for 0x20 to 0x7F only, and DEL is taken out.
inline unsigned PrintableAsciiMask(__m128i bytes) {
    const __m128i prints = _mm_andnot_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)),
                                            _mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F)));
    return static_cast<unsigned>(_mm_movemask_epi8(prints));
}
#endif

inline bool IsPrintableAscii(platform::BYTE byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

}  // namespace

std::size_t EndOfPrintableAscii(const platform::BYTE* data, std::size_t from, std::size_t to,
                                std::size_t readable) {
    std::size_t at = from;
#if defined(__SSE2__)
    if (to - at < 16 && readable - at >= 16) {
        // A short range (a word, a field near the line's end) without a loop whose end the
        // processor cannot foresee.
        const unsigned mask =
            PrintableAsciiMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)));
        return std::min(to, at + static_cast<std::size_t>(std::countr_one(mask)));
    }
    while (to - at >= 16) {
        const unsigned mask =
            PrintableAsciiMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)));
        if (mask != 0xFFFFu) {
            return at + static_cast<std::size_t>(std::countr_one(mask));
        }
        at += 16;
    }
    if (at != to && at - from >= 16) {
        // The last bytes, as the sixteen that end at `to` (some of them seen before).
        const std::size_t start = to - 16;
        const unsigned mask =
            PrintableAsciiMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + start))) >>
            (at - start);
        return at + static_cast<std::size_t>(std::countr_one(mask));
    }
#endif
    while (at < to && IsPrintableAscii(data[at])) {
        ++at;
    }
    return at;
}

std::size_t CopyPrintableAscii(const platform::BYTE* data, std::size_t from, std::size_t to,
                               platform::BYTE* out) {
    std::size_t at = from;
#if defined(__SSE2__)
    while (to - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (at - from)), bytes);
        const unsigned mask = PrintableAsciiMask(bytes);
        if (mask != 0xFFFFu) {
            return at + static_cast<std::size_t>(std::countr_one(mask));
        }
        at += 16;
    }
    if (at != to && at - from >= 16) {
        // The last bytes, as the sixteen that end at `to` (some of them copied before).
        const std::size_t start = to - 16;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + start));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (start - from)), bytes);
        const unsigned mask = PrintableAsciiMask(bytes) >> (at - start);
        return at + static_cast<std::size_t>(std::countr_one(mask));
    }
#endif
    while (at < to && IsPrintableAscii(data[at])) {
        out[at - from] = data[at];
        ++at;
    }
    return at;
}
