// Helpers of the clipboard, data-object and drag-and-drop tests: resetting the process's
// clipboard, blocks made from and read back as bytes, and a data object's bytes.
#pragma once

#include <cstring>
#include <string>

#include "platform/framework/clipboard.h"
#include "platform/framework/data_object_wrapper.h"

namespace platform::test {

// Empties the clipboard, which must be closed.
inline void ResetClipboard() {
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
}

inline HGLOBAL BlockOf(const std::string& bytes) {
    return GlobalFromBytes(bytes.data(), bytes.size());
}

inline HGLOBAL BlockOf(const std::u16string& text) {
    return GlobalFromBytes(text.data(), text.size() * sizeof(char16_t));
}

// The bytes of a block; empty for a handle that is not a block.
inline std::string BytesOf(HGLOBAL memory) {
    const SIZE_T size = GlobalSize(memory);
    const void* data = GlobalLock(memory);
    if (data == nullptr) {
        return {};
    }
    std::string bytes(static_cast<const char*>(data), size);
    GlobalUnlock(memory);
    return bytes;
}

// The bytes a data object gives for a format, or "<error>" when it gives none.
inline std::string DataOf(const OleDataObject& data, CLIPFORMAT format) {
    STGMEDIUM medium{};
    if (!data.GetData(format, &medium)) {
        return "<error>";
    }
    std::string bytes = BytesOf(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return bytes;
}

}  // namespace platform::test
