// The clipboard buffer: a private copy of one text format, taken while the clipboard is open.
#include "terminal/session/send/clipboard_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/errors.h"
#include "platform/framework/clipboard.h"
#include "platform/text.h"

namespace {

// The bytes of the block's text with its terminator: text ends at the first zero unit or
// at the end of the block.
std::size_t ClipboardTextBytes(const void* data, std::size_t blockSize, bool wide) {
    if (wide) {
        std::size_t units = blockSize / 2;
        const char16_t* text = static_cast<const char16_t*>(data);
        std::size_t length = 0;
        while (length < units && text[length] != 0) {
            ++length;
        }
        return 2 * length + 2;
    }
    const char* text = static_cast<const char*>(data);
    return strnlen(text, blockSize) + 1;
}

// The typographic quotes and dashes of CF_TEXT as plain ASCII.
void ClipboardReplaceTypography(char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == 0x93 || byte == 0x94) {
            text[i] = '"';
        } else if (byte == 0x96 || byte == 0x97) {
            text[i] = '-';
        }
    }
}

}  // namespace

ClipboardBuffer::ClipboardBuffer(platform::UINT format) : format_(format) {
    platform::SetLastError(kGenericClipboardFailure);
    platform::HGLOBAL block =
        platform::GetClipboardData(format == kTypographicText ? platform::CF_TEXT : format);
    const void* data = block != nullptr ? platform::GlobalLock(block) : nullptr;
    if (data == nullptr) {
        platform::CloseClipboard();
        return;
    }
    std::size_t blockSize = platform::GlobalSize(block);
    std::size_t size = ClipboardTextBytes(data, blockSize, IsWide());
    copy_.reset(new (std::nothrow) char[size]);
    if (copy_ == nullptr) {
        // Read the clipboard's own block until the buffer ends.
        lockedBlock_ = block;
        lockedData_ = data;
        size_ = std::min(size, blockSize);
        return;
    }
    size_ = size;
    // The terminator may lie beyond a block that ends without one.
    std::memset(copy_.get(), 0, size);
    std::memcpy(copy_.get(), data, std::min(size, blockSize));
    platform::GlobalUnlock(block);
    platform::CloseClipboard();
    if (format == kTypographicText) {
        ClipboardReplaceTypography(copy_.get(), size);
    }
}

ClipboardBuffer::~ClipboardBuffer() {
    if (lockedBlock_ != nullptr) {
        platform::GlobalUnlock(lockedBlock_);
        platform::CloseClipboard();
    }
}

const void* ClipboardBuffer::GetData() const {
    return lockedBlock_ != nullptr ? lockedData_ : copy_.get();
}

void ClipboardBuffer::AppendTo(std::u16string& text) const {
    const void* data = GetData();
    if (data == nullptr) {
        return;
    }
    if (IsWide()) {
        std::u16string_view units(static_cast<const char16_t*>(data), size_ / 2);
        text += units.substr(0, std::min(units.find(u'\0'), units.size()));
        return;
    }
    std::string_view bytes(static_cast<const char*>(data), size_);
    bytes = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
    platform::UINT codePage =
        format_ == platform::CF_OEMTEXT ? platform::CP_OEMCP : platform::CP_ACP;
    text += platform::ToUtf16(bytes, codePage);
}
