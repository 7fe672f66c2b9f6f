// The conversions between the clipboard's three text formats (internal to the clipboard).
#pragma once

#include <string>

#include "platform/framework/clipboard_memory.h"
#include "platform/types.h"

namespace platform::clipboard {

// CF_TEXT, CF_OEMTEXT or CF_UNICODETEXT.
bool IsTextFormat(UINT format);

// The text of a block in a text format, as UTF-16: up to its terminator or the end of the
// block. Empty for a block that cannot be locked.
std::u16string ReadText(UINT format, HGLOBAL memory);

// A new block holding the text, zero-terminated, in a text format; null (last error set)
// when the memory cannot be had.
HGLOBAL MakeTextBlock(UINT format, const std::u16string& text);

}  // namespace platform::clipboard
