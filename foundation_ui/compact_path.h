// Long paths shortened to a width for menus: CompactPath replaces leading folders with an
// ellipsis until the path fits a rectangle's width in a window's font.
//
// The text is measured in the font the window reports (WM_GETFONT), in a client device
// context of the window, or in a memory context of the raster back end when the window's
// context cannot measure. A path that fits (width not more than the rectangle's) comes back
// as it is. Otherwise, working on backslashes (a path with forward slashes gets them back
// at the end), the path is split into a leading UNC part ("\\server\"), a drive ("C:"),
// folders, the file name and its extension; the first folder is kept as the head when
// there are at least two, followed by "\...\", and the next leading folders are dropped
// one by one until a candidate is narrower than the rectangle. Then come the leading part,
// the drive, "\...\" and the name; "...\" and the name; and the bare name.
#pragma once

#include "foundation/strings.h"
#include "platform/window/window_types.h"

YUnicodeString CompactPath(platform::HWND window, const platform::RECT& rect,
                           const YUnicodeString& path);

// Replaces every occurrence of `oldChar` in the text with `newChar`.
void ReplaceChar(YUnicodeString& text, char16_t newChar, char16_t oldChar);
