// Stores of the short runs of cells that most output writes (a word, a field that a
// full-screen program redraws): sixteen bytes at a time, the bytes past the run written
// back as they were, so that nothing branches on the run's length, whose changes the
// processor cannot foresee. Where the processor has no SSE2 the bytes go one at a time.
//
// The caller makes sure that sixteen bytes from the destination may be read and written,
// sixteen from a source may be read, and that the count is at most kShortRun.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The longest run stored this way (cells; colour indexes are sixteen two-byte cells).
inline constexpr std::size_t kShortRun = 16;

#if defined(__SSE2__)

// The bytes of value where taken is all ones, the others of destination's sixteen as they
// were.
inline void BlendShortRun(void* destination, __m128i value, __m128i taken) {
    const __m128i old = _mm_loadu_si128(static_cast<const __m128i*>(destination));
    _mm_storeu_si128(static_cast<__m128i*>(destination),
                     _mm_or_si128(_mm_and_si128(taken, value), _mm_andnot_si128(taken, old)));
}

// The first count bytes (0-16): all ones.
inline __m128i TakenBytes(std::size_t count) {
    const __m128i indexes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(count)), indexes);
}

inline void CopyShortRun(platform::BYTE* destination, const platform::BYTE* source,
                         std::size_t count) {
    BlendShortRun(destination, _mm_loadu_si128(reinterpret_cast<const __m128i*>(source)),
                  TakenBytes(count));
}

inline void FillShortRun(platform::BYTE* destination, platform::BYTE value, std::size_t count) {
    BlendShortRun(destination, _mm_set1_epi8(static_cast<char>(value)), TakenBytes(count));
}

// count two-byte cells (0-16): thirty-two bytes from the destination.
inline void FillShortColorRun(std::int16_t* destination, std::int16_t value, std::size_t count) {
    const __m128i values = _mm_set1_epi16(value);
    const __m128i counts = _mm_set1_epi16(static_cast<short>(count));
    const __m128i low = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    const __m128i high = _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15);
    BlendShortRun(destination, values, _mm_cmpgt_epi16(counts, low));
    BlendShortRun(destination + 8, values, _mm_cmpgt_epi16(counts, high));
}

#else

inline void CopyShortRun(platform::BYTE* destination, const platform::BYTE* source,
                         std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        destination[i] = source[i];
    }
}

inline void FillShortRun(platform::BYTE* destination, platform::BYTE value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        destination[i] = value;
    }
}

inline void FillShortColorRun(std::int16_t* destination, std::int16_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        destination[i] = value;
    }
}

#endif
