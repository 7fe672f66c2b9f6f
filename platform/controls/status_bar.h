// The status bar ("msctls_statusbar32"): a strip along the bottom of its parent, divided
// into parts (SB_SETPARTS: the right edge of each, -1 for one that reaches the end) with a
// text each, or one simple text (SB_SIMPLE). When the parent passes it WM_SIZE it moves
// itself to the parent's bottom edge at the parent's width.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr DWORD SBARS_SIZEGRIP = 0x0100;

constexpr UINT SB_SETPARTS = 0x0404;
constexpr UINT SB_GETPARTS = 0x0406;
constexpr UINT SB_SIMPLE = 0x0409;
constexpr UINT SB_GETRECT = 0x040A;
constexpr UINT SB_SETTEXTW = 0x040B;
constexpr UINT SB_GETTEXTLENGTHW = 0x040C;
constexpr UINT SB_GETTEXTW = 0x040D;
constexpr UINT SB_ISSIMPLE = 0x040E;

// The part number of the simple text.
constexpr WPARAM SB_SIMPLEID = 0x00FF;
// The most parts a status bar has.
constexpr int kStatusBarMaxParts = 256;

namespace controls {
LRESULT StatusBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace controls

}  // namespace platform
