// The named values of the session terminal pages' enumerated options, beside the shared sets
// of option_value_sets.h: each value with the string-table entry that names it, in the order
// the page's list shows them.
#pragma once

#include "linkdesk/options/option_value_sets.h"
#include "linkdesk/session_terminal_pages_resources.h"

// "Cursor Style": the cursor's shape.
inline constexpr int kCursorBlock = 0;
inline constexpr int kCursorShortBlock = 1;
inline constexpr int kCursorUnderline = 2;
inline constexpr int kCursorVerticalBar = 3;
inline constexpr int kCursorWideVerticalBar = 4;
inline constexpr NamedValue kCursorStyles[] = {
    {kCursorBlock, IDS_CURSOR_BLOCK},
    {kCursorShortBlock, IDS_CURSOR_SHORT_BLOCK},
    {kCursorUnderline, IDS_CURSOR_UNDERLINE},
    {kCursorVerticalBar, IDS_CURSOR_VERTICAL_BAR},
    {kCursorWideVerticalBar, IDS_CURSOR_WIDE_VERTICAL_BAR},
};
