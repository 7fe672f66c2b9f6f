// The clipboard, inside the process: one Unicode text (CF_UNICODETEXT) that any thread may
// set and read. Drag and drop and the X11 selection build on it later.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

namespace platform {

constexpr UINT CF_UNICODETEXT = 13;

// Replaces the clipboard's contents with the text.
void SetClipboardText(const std::u16string& text);
// The text, or nothing when the clipboard holds none.
std::optional<std::u16string> GetClipboardText();
void EmptyClipboard();

}  // namespace platform
