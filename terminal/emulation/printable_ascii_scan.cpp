// EndOfPrintableAscii: the SSE2 scan and the portable loop that finishes (or replaces) it.
#include "terminal/emulation/printable_ascii_scan.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::size_t EndOfPrintableAscii(const platform::BYTE* data, std::size_t from, std::size_t to) {
    std::size_t at = from;
#if defined(__SSE2__)
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    const __m128i del = _mm_set1_epi8(0x7F);
    while (to - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        // A signed comparison: the bytes from 0x80 on are negative, so "above 0x1F" holds
        // for 0x20 to 0x7F only, and DEL is taken out.
        const __m128i prints =
            _mm_andnot_si128(_mm_cmpeq_epi8(bytes, del), _mm_cmpgt_epi8(bytes, lastControl));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(prints));
        if (mask != 0xFFFFu) {
            return at + static_cast<std::size_t>(std::countr_one(mask));
        }
        at += 16;
    }
#endif
    while (at < to && data[at] >= 0x20 && data[at] <= 0x7E) {
        ++at;
    }
    return at;
}
