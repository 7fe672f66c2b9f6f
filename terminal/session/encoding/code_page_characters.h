// Single characters of a code page: a few received bytes read as one character, and the
// bytes that the screen stores for a character (its display bytes), kept in a cache since
// the same characters come again and again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/types.h"

// The one character that the bytes form in the code page, or, when they do not form
// exactly one there (the page is unknown, or the bytes hold two characters), in the ANSI
// code page; U+FFFD when neither reads them as one character.
char32_t DecodeOneCharacter(platform::UINT codePage, std::string_view bytes);

// The characters of each byte on its own in a code page (DecodeOneCharacter of the byte).
std::array<char32_t, 256> DecodeEachByte(platform::UINT codePage);

// True when the printable ASCII characters have their own byte values in the code page.
bool KeepsPrintableAscii(platform::UINT codePage);

// The display bytes of characters in one code page: one or two bytes, '?' for a character
// that the page lacks.
class DisplayBytesCache {
public:
    explicit DisplayBytesCache(platform::UINT codePage) : codePage_(codePage) {}
    DisplayBytesCache(const DisplayBytesCache& other) : codePage_(other.codePage_) {}
    DisplayBytesCache& operator=(const DisplayBytesCache&) = delete;

    platform::UINT GetCodePage() const { return codePage_; }
    // Changes the code page and forgets what was converted with the old one.
    void SetCodePage(platform::UINT codePage);

    // The character's bytes into `bytes` (room for 2) and their number into `count`; false
    // when the page writes it with more than two bytes or does not convert at all.
    bool Find(char32_t ch, char* bytes, int& count) {
        if (ch <= 0xFFFF) {
            const Page* page = pages_[ch >> 8].get();
            if (page != nullptr) {
                const std::uint32_t entry = (*page)[ch & 0xFF];
                if (entry != kUnknown) {
                    return Unpack(entry, bytes, count);
                }
            }
        }
        return Convert(ch, bytes, count);
    }

private:
    // An entry: count << 16 | second byte << 8 | first byte; count 0 for a character with
    // no display bytes.
    static constexpr std::uint32_t kUnknown = 0xFFFFFFFF;
    using Page = std::array<std::uint32_t, 256>;

    static bool Unpack(std::uint32_t entry, char* bytes, int& count) {
        count = static_cast<int>(entry >> 16);
        bytes[0] = static_cast<char>(entry & 0xFF);
        bytes[1] = static_cast<char>((entry >> 8) & 0xFF);
        return count != 0;
    }
    bool Convert(char32_t ch, char* bytes, int& count);

    platform::UINT codePage_;
    // The characters of the basic plane met so far, in pages of 256 made on first use, so
    // that a session pays only for the pages of the characters it shows.
    std::array<std::unique_ptr<Page>, 256> pages_;
};
