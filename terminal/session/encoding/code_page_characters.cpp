// Single characters of a code page, through the platform's conversions.
#include "terminal/session/encoding/code_page_characters.h"

#include <string>

#include "platform/text.h"

using platform::UINT;

namespace {

// The one code point that the UTF-16 units hold, or false.
bool EncodingSingleCodePoint(const char16_t* units, int count, char32_t& ch) {
    // A single unit counts only outside D800 to DFFF, since half of a surrogate pair is no
    // character.
    if (count == 1 && (units[0] < 0xD800 || units[0] > 0xDFFF)) {
        ch = units[0];
        return true;
    }
    if (count == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 &&
        units[1] <= 0xDFFF) {
        // Each unit gives ten bits: D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600.
        ch = 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
        return true;
    }
    return false;
}

bool EncodingDecodeIn(UINT codePage, std::string_view bytes, char32_t& ch) {
    // One character needs at most two units. Longer results are refused by their count, and a
    // failed conversion by its 0.
    char16_t units[4];
    const int count = platform::MultiByteToWideChar(
        codePage, platform::MB_PRECOMPOSED, bytes.data(), static_cast<int>(bytes.size()), units, 4);
    return EncodingSingleCodePoint(units, count, ch);
}

}  // namespace

char32_t DecodeOneCharacter(UINT codePage, std::string_view bytes) {
    char32_t ch = 0;
    if (EncodingDecodeIn(codePage, bytes, ch) || EncodingDecodeIn(platform::CP_ACP, bytes, ch)) {
        return ch;
    }
    return 0xFFFD;
}

std::array<char32_t, 256> DecodeEachByte(UINT codePage) {
    std::array<char32_t, 256> characters{};
    // The counter is an int, since an unsigned byte would wrap from 255 to 0 and never end the
    // loop.
    for (int byte = 0; byte < 256; ++byte) {
        const char source = static_cast<char>(byte);
        characters[static_cast<std::size_t>(byte)] =
            DecodeOneCharacter(codePage, std::string_view(&source, 1));
    }
    return characters;
}

bool KeepsPrintableAscii(UINT codePage) {
    std::u16string text;
    std::string bytes;
    for (char byte = 0x20; byte < 0x7F; ++byte) {
        text += static_cast<char16_t>(byte);
        bytes += byte;
    }
    return platform::FromUtf16(text, codePage) == bytes;
}

void DisplayBytesCache::SetCodePage(UINT codePage) {
    // Setting the same page again keeps the cached entries.
    if (codePage == codePage_) {
        return;
    }
    codePage_ = codePage;
    for (std::unique_ptr<Page>& page : pages_) {
        page.reset();
    }
}

bool DisplayBytesCache::Convert(char32_t ch, char* bytes, int& count) {
    char16_t units[2];
    int unitCount = 1;
    // Example: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give D83D and whose lower
    // ten, 0x200, give DE00.
    if (ch > 0xFFFF) {
        units[0] = static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
        unitCount = 2;
    } else {
        units[0] = static_cast<char16_t>(ch);
    }
    char converted[16];
    const int written = platform::WideCharToMultiByte(codePage_, 0, units, unitCount, converted,
                                                      sizeof converted, nullptr, nullptr);
    // Failure and results longer than two bytes both become count 0, which Unpack reports as
    // false.
    const std::uint32_t found =
        written < 1 || written > 2 ? 0 : static_cast<std::uint32_t>(written);
    // Bytes 82 A0 are packed as 0x0002A082. The casts to unsigned char keep a byte above 0x7F from
    // spreading its sign over the count.
    const std::uint32_t entry =
        found << 16 |
        (found > 1 ? static_cast<std::uint32_t>(static_cast<unsigned char>(converted[1])) << 8
                   : 0) |
        (found > 0 ? static_cast<unsigned char>(converted[0]) : 0);
    // Characters above U+FFFF have no page and are converted on each call. Count 0 is cached as
    // well, so a failed conversion is not repeated.
    if (ch <= 0xFFFF) {
        std::unique_ptr<Page>& page = pages_[ch >> 8];
        if (page == nullptr) {
            page = std::make_unique<Page>();
            // make_unique leaves zeros, which Find would take for characters without display
            // bytes, so the page must be filled with kUnknown first.
            page->fill(kUnknown);
        }
        (*page)[ch & 0xFF] = entry;
    }
    return Unpack(entry, bytes, count);
}
