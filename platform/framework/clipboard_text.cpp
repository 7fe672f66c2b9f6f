// The clipboard's text formats: reading and making text blocks, and the plain-text helpers.
#include <algorithm>
#include <cstring>

#include "platform/errors.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/clipboard_text_conversion.h"
#include "platform/text.h"

namespace platform {

namespace clipboard {

namespace {

// Turns clipboard memory blocks into UTF-16 strings and back, and builds two whole-clipboard
// helpers on top of that. CF_UNICODETEXT is copied unit for unit, while the other formats go
// through a code page: the OEM one for CF_OEMTEXT, the ANSI one for anything else. Both helpers
// work in CF_UNICODETEXT and close the clipboard on every path that opened it.
UINT CodePageOf(UINT format) {
    return format == CF_OEMTEXT ? CP_OEMCP : CP_ACP;
}

}  // namespace

bool IsTextFormat(UINT format) {
    return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT;
}

std::u16string ReadText(UINT format, HGLOBAL memory) {
    const SIZE_T size = GlobalSize(memory);
    const void* data = GlobalLock(memory);
    if (data == nullptr) {
        return {};
    }
    std::u16string text;
    if (format == CF_UNICODETEXT) {
        // An odd trailing byte is dropped: a block of 7 bytes gives 3 units.
        const SIZE_T units = size / sizeof(char16_t);
        text.resize(units);
        std::memcpy(text.data(), data, units * sizeof(char16_t));
        // Without a terminator find returns npos, the largest value, so min keeps all the units.
        text.resize(std::min(text.find(u'\0'), units));
    } else {
        const char* bytes = static_cast<const char*>(data);
        const void* end = std::memchr(bytes, 0, size);
        const SIZE_T length =
            end != nullptr ? static_cast<SIZE_T>(static_cast<const char*>(end) - bytes) : size;
        text = ToUtf16(std::string_view(bytes, length), CodePageOf(format));
    }
    GlobalUnlock(memory);
    return text;
}

HGLOBAL MakeTextBlock(UINT format, const std::u16string& text) {
    if (format == CF_UNICODETEXT) {
        std::u16string terminated = text;
        terminated.push_back(u'\0');
        return GlobalFromBytes(terminated.data(), terminated.size() * sizeof(char16_t));
    }
    std::string narrow = FromUtf16(text, CodePageOf(format));
    narrow.push_back('\0');
    return GlobalFromBytes(narrow.data(), narrow.size());
}

}  // namespace clipboard

bool SetClipboardText(const std::u16string& text) {
    // The block is made before the clipboard is opened, so a failed allocation leaves the
    // clipboard's content alone.
    HGLOBAL block = clipboard::MakeTextBlock(CF_UNICODETEXT, text);
    if (block == nullptr) {
        return false;
    }
    if (!OpenClipboard(nullptr)) {
        GlobalFree(block);
        return false;
    }
    const bool placed = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    if (!placed) {
        // The clipboard owns the block only once SetClipboardData has succeeded; after a failure
        // it is still ours to free.
        PreserveLastError keep;
        GlobalFree(block);
    }
    CloseClipboard();
    return placed;
}

std::optional<std::u16string> GetClipboardText() {
    if (!OpenClipboard(nullptr)) {
        return std::nullopt;
    }
    std::optional<std::u16string> text;
    if (HGLOBAL block = GetClipboardData(CF_UNICODETEXT)) {
        text = clipboard::ReadText(CF_UNICODETEXT, block);
    }
    CloseClipboard();
    return text;
}

}  // namespace platform
