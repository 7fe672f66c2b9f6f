// The codecs behind the code-page conversions: one object per code page that turns bytes
// into UTF-16 and back, found by page number.
//
// Codecs write through small output objects that count every unit and store only what
// fits, so one pass both sizes and fills a destination and a too-small buffer is never
// overrun.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/types.h"

namespace platform {

constexpr char16_t kReplacementCharacter = 0xFFFD;

constexpr bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}
constexpr bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Where decoded UTF-16 goes. With a capacity of 0 it only counts.
struct DecodeOutput {
    char16_t* data = nullptr;
    std::size_t capacity = 0;
    std::size_t count = 0;
    // Set when some input was invalid or had no mapping and became U+FFFD.
    bool invalidInput = false;

    void Put(char16_t unit) {
        if (count < capacity) {
            data[count] = unit;
        }
        ++count;
    }
    // A Unicode scalar value; beyond the BMP as a surrogate pair. Anything else is invalid.
    void PutCodePoint(char32_t c) {
        if (c <= 0xFFFF && !IsSurrogate(c)) {
            Put(static_cast<char16_t>(c));
        } else if (c > 0xFFFF && c <= 0x10FFFF) {
            c -= 0x10000;
            Put(static_cast<char16_t>(0xD800 + (c >> 10)));
            Put(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            PutInvalid();
        }
    }
    void PutInvalid() {
        invalidInput = true;
        Put(kReplacementCharacter);
    }
};

// Where encoded bytes go. With a capacity of 0 it only counts.
struct EncodeOutput {
    char* data = nullptr;
    std::size_t capacity = 0;
    std::size_t count = 0;
    // The byte written for a character the page cannot encode.
    char defaultChar = '?';
    bool usedDefaultChar = false;

    void Put(char byte) {
        if (count < capacity) {
            data[count] = byte;
        }
        ++count;
    }
    void PutDefault() {
        usedDefaultChar = true;
        Put(defaultChar);
    }
};

// The character of text starting at index, which moves past it: a surrogate pair as one
// code point, a lone surrogate as its own value (callers test IsSurrogate).
inline char32_t NextCodePoint(std::u16string_view text, std::size_t& index) {
    char32_t c = text[index++];
    if (IsHighSurrogate(c) && index < text.size() && IsLowSurrogate(text[index])) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[index++] - 0xDC00);
    }
    return c;
}

class CodePageCodec {
public:
    virtual ~CodePageCodec() = default;

    virtual void Decode(std::string_view bytes, DecodeOutput& out) const = 0;
    virtual void Encode(std::u16string_view text, EncodeOutput& out) const = 0;
    virtual bool IsLeadByte(BYTE) const { return false; }
    // False where the platform refuses a default character (UTF-8).
    virtual bool AcceptsDefaultChar() const { return true; }
};

// The codec of a code page, CP_ACP and CP_OEMCP included, or nullptr when the page is not
// available. Codecs are created on first use, are shared by all threads and live as long
// as the process.
const CodePageCodec* FindCodePageCodec(UINT codePage);

// The ANSI code page that a value of ONDREL_ACP selects: the number it holds when that is
// a valid code page, else 0 (also for a missing or empty value: the locale then decides).
UINT AnsiCodePageFromSetting(const char* value);

// The ANSI code page of a locale name ("de_DE.UTF-8", "ru_RU.KOI8-R", "C"), as a system of
// that locale would choose it: its character set's code page, 1252 for the C and POSIX
// locales and for a character set without one.
UINT AnsiCodePageOfLocale(const char* localeName);

// --- The kinds of codecs, for the table of code pages ---

struct ByteRange {
    BYTE first;
    BYTE last;
};

// UTF-8, by our own rules: invalid input decodes to U+FFFD per bad byte and a lone
// surrogate encodes as U+FFFD.
const CodePageCodec& Utf8Codec();

// A page of one byte per character that iconv knows under iconvName, or nullptr when
// iconv does not know it or it is not a single-byte page.
std::unique_ptr<CodePageCodec> MakeSingleByteCodec(const char* iconvName);

// A page of one- and two-byte characters that iconv knows under iconvName, whose lead
// bytes lie in the given ranges; nullptr when iconv does not know it.
std::unique_ptr<CodePageCodec> MakeMultiByteCodec(const char* iconvName,
                                                  const std::array<ByteRange, 2>& leadBytes);

}  // namespace platform
