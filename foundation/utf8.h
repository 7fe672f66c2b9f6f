// The library's UTF-8 codec, used wherever the system reads or writes UTF-8 itself.
//
// Decoding is lenient, because the input comes from files, settings and hosts: a byte that
// does not start a valid sequence (a stray continuation byte, an overlong or out-of-range
// form, a lead byte whose continuation is missing) decodes on its own to the UTF-16 unit
// of the same value (its Latin-1 reading), and decoding goes on with the next byte. A
// 4-byte sequence gives a surrogate pair; a surrogate written as a 3-byte sequence (older
// writers wrote pairs that way) gives that unit. A sequence cut off by the end of the
// input is left unconsumed, so that a caller can keep it until more bytes arrive.
//
// Encoding writes standard UTF-8: a surrogate pair becomes one 4-byte sequence; a lone
// surrogate becomes its 3-byte form, which the decoder reads back.
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/strings.h"

// One character decoded from UTF-8.
struct Utf8Decoded {
    int bytesUsed;  // 0: no input, or a sequence that needs more bytes
    int unitCount;  // 1 or 2 (a surrogate pair); 0 with bytesUsed 0
    char16_t units[2];
};

// Decodes the character at the start of `bytes`.
Utf8Decoded DecodeUtf8Char(std::string_view bytes);

// Encodes one code point (up to U+10FFFF; a surrogate on its own is taken as a code
// point) into `out`, which has room for 4 bytes. Returns the bytes written, 1 to 4.
int EncodeUtf8Char(char32_t codePoint, char* out);

// Encodes `count` UTF-16 units. With a destination size of 0 nothing is written and the
// bytes needed are returned; otherwise encoding stops before the first character whose
// bytes do not all fit, and the bytes written are returned. `unitsConsumed` (may be null)
// receives the units encoded.
std::size_t EncodeUtf8(char* destination, std::size_t destinationSize, const char16_t* units,
                       std::size_t count, std::size_t* unitsConsumed);

// Decodes `length` bytes (-1: up to the terminating zero) into a new string; `bytesUsed`
// (may be null) receives the bytes consumed, which fall short of the length only by an
// incomplete sequence at the end.
YUnicodeString Utf8ToUnicode(const char* bytes, int length = -1, int* bytesUsed = nullptr);

// Encodes `count` UTF-16 units (-1: up to the terminating zero) into a new string.
YString UnicodeToUtf8(const char16_t* units, int count = -1);
