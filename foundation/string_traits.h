// What differs between the two string classes: how a private buffer grows, how text of
// the other character type is converted, case mapping, white space, case-insensitive
// comparison and the message formatter. Used by the string implementation only.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "foundation/string_buffer.h"
#include "platform/format.h"
#include "platform/text.h"

template <class Char>
struct StringTraits;

// UTF-16 strings double their room as they grow.
template <>
struct StringTraits<char16_t> {
    using Other = char;

    static std::size_t GrowTo(std::size_t needed) {
        return needed <= (string_buffer::kMaxLength - 1) / 2 ? 2 * needed + 1
                                                             : string_buffer::kMaxLength;
    }
    // Narrow text in a code page to UTF-16 (sizes as MultiByteToWideChar).
    static int Convert(platform::UINT codePage, const char* text, int count, char16_t* destination,
                       int room) {
        return platform::MultiByteToWideChar(codePage, 0, text, count, destination, room);
    }
    static char16_t ToUpper(char16_t c) { return platform::towupper(c); }
    static char16_t ToLower(char16_t c) { return platform::towlower(c); }
    static bool IsSpace(char16_t c) { return platform::iswspace(c); }
    static int CompareNoCase(std::u16string_view a, std::u16string_view b) {
        return platform::CompareNoCase(a, b);
    }
    static platform::DWORD FormatMessage(platform::DWORD flags, const char16_t* format,
                                         std::u16string& out,
                                         std::span<const platform::FormatArg> args) {
        return platform::FormatMessageW(flags, format, out, args);
    }
};

// Narrow strings grow to exactly the size needed.
template <>
struct StringTraits<char> {
    using Other = char16_t;

    static std::size_t GrowTo(std::size_t needed) { return needed; }
    // UTF-16 text to a code page (sizes as WideCharToMultiByte, default character).
    static int Convert(platform::UINT codePage, const char16_t* text, int count, char* destination,
                       int room) {
        return platform::WideCharToMultiByte(codePage, 0, text, count, destination, room, nullptr,
                                             nullptr);
    }
    static char ToUpper(char c) { return platform::toupper(c); }
    static char ToLower(char c) { return platform::tolower(c); }
    static bool IsSpace(char c) { return platform::isspace(c); }
    static int CompareNoCase(std::string_view a, std::string_view b) {
        return platform::CompareNoCase(a, b);
    }
    static platform::DWORD FormatMessage(platform::DWORD flags, const char* format,
                                         std::string& out,
                                         std::span<const platform::FormatArg> args) {
        return platform::FormatMessageA(flags, format, out, args);
    }
};
