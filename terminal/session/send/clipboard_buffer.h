// ClipboardBuffer: a private copy of the clipboard's text in one format, taken while the
// caller has the clipboard open, so that the clipboard is closed again at once and the
// text outlives it (a paste sends it a chunk at a time).
//
// Formats: CF_UNICODETEXT (13, UTF-16), CF_TEXT (1), CF_OEMTEXT (7) and kTypographicText
// (19): CF_TEXT's bytes with the curly double quotes 0x93/0x94 turned into '"' and the
// dashes 0x96/0x97 into '-'. Counted, since a paced sender holds it.
#pragma once

#include <memory>
#include <string>

#include "foundation/counted_object.h"
#include "platform/framework/clipboard_memory.h"
#include "platform/types.h"

class ClipboardBuffer : public YUnknown<platform::IUnknown> {
public:
    // The program's own number for CF_TEXT with typographic punctuation replaced.
    static constexpr platform::UINT kTypographicText = 19;
    // The last error left when no text could be taken and the clipboard set none.
    static constexpr platform::DWORD kGenericClipboardFailure = 0xE1000018;

    // The caller has opened the clipboard; the buffer closes it. When the format holds no
    // data the buffer stays empty. When no private copy can be made, the buffer reads the
    // clipboard's own block and keeps the clipboard open until it is destroyed.
    explicit ClipboardBuffer(platform::UINT format);
    ~ClipboardBuffer() override;

    bool HasText() const { return lockedBlock_ != nullptr || copy_ != nullptr; }
    // The text, terminated: char16_t units when IsWide, else 8-bit bytes; null when empty.
    const void* GetData() const;
    bool IsWide() const { return format_ == 13; }
    platform::UINT GetFormat() const { return format_; }
    // Appends the text: UTF-16 as it is, 8-bit text converted from the ANSI code page
    // (the OEM code page for CF_OEMTEXT).
    void AppendTo(std::u16string& text) const;

private:
    platform::UINT format_;
    // The clipboard's block while it is still locked (no private copy).
    platform::HGLOBAL lockedBlock_ = nullptr;
    const void* lockedData_ = nullptr;
    std::unique_ptr<char[]> copy_;
    // The bytes of the text with its terminator (of the copy, or those the block holds).
    std::size_t size_ = 0;
};
