// The progress bar ("msctls_progress32"): a position within a range (0..100 at first),
// moved by PBM_SETPOS, PBM_DELTAPOS and PBM_STEPIT (which wraps to the start past the end),
// always kept inside the range.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr UINT PBM_SETRANGE = 0x0401;
constexpr UINT PBM_SETPOS = 0x0402;
constexpr UINT PBM_DELTAPOS = 0x0403;
constexpr UINT PBM_SETSTEP = 0x0404;
constexpr UINT PBM_STEPIT = 0x0405;
constexpr UINT PBM_SETRANGE32 = 0x0406;
constexpr UINT PBM_GETRANGE = 0x0407;
constexpr UINT PBM_GETPOS = 0x0408;

struct PBRANGE {
    int iLow;
    int iHigh;
};

namespace controls {
LRESULT ProgressProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace controls

}  // namespace platform
