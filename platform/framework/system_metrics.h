// System metrics and parameters: the sizes of the screen and of the parts windows are made
// of, the user's settings a program reads, and the notice that a setting changed.
//
// Sizes, in pixels: the screen (the primary monitor, and the virtual screen around every
// monitor, from monitors.h); the parts the window core draws (window_non_client.h): the
// sizing frame 4, the dialog frame 3, the border 1 and the caption 20 high, scroll bars 17;
// a 3D edge 2, the menu bar 19 high, icons 32 and small icons 16 square.
//
// Settings: the wheel scrolls 3 lines at a notch unless SPI_SETWHEELSCROLLLINES says
// otherwise; the caret blink rate ("CursorBlinkRate" of the "windows" section, as
// GetProfileIntW reads it) is the window core's caret blink time (window_caret.h); the work
// area is the primary monitor's. A change made with SPIF_SENDCHANGE, or one the display
// back end learns of, is posted to every top-level window as WM_SETTINGCHANGE (the same
// number as WM_WININICHANGE), wParam the SPI_ action (0 for the caret blink rate) and lParam
// a text that lives for the process: the section name "windows" for the blink rate.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;

// The metric; 0 for one not listed above.
int GetSystemMetrics(int index);

constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPI_GETFONTSMOOTHING = 0x004A;
constexpr UINT SPI_SETFONTSMOOTHING = 0x004B;
constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
constexpr UINT SPI_SETWHEELSCROLLLINES = 0x0069;
// The wheel-lines setting that makes a notch scroll a page.
constexpr UINT WHEEL_PAGESCROLL = 0xFFFFFFFF;
// fWinIni: tell the windows of the change.
constexpr UINT SPIF_UPDATEINIFILE = 0x0001;
constexpr UINT SPIF_SENDCHANGE = 0x0002;

constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_WININICHANGE = WM_SETTINGCHANGE;

// SPI_GETWORKAREA: a RECT into `value`; SPI_GETWHEELSCROLLLINES: a UINT into `value`;
// SPI_SETWHEELSCROLLLINES: the lines in `number`; SPI_GETFONTSMOOTHING: a BOOL into
// `value`, TRUE unless SPI_SETFONTSMOOTHING turned it off (`number` FALSE). FALSE with
// ERROR_INVALID_PARAMETER for another action or a null `value`.
BOOL SystemParametersInfoW(UINT action, UINT number, void* value, UINT fWinIni);
// The "CursorBlinkRate" of the "windows" section (the caret blink time); `fallback` for
// any other section or key.
UINT GetProfileIntW(const char16_t* section, const char16_t* key, int fallback);
// Tells every top-level window that the setting `action` changed (see above); the display
// back end calls it when the desktop's settings change.
void NotifySettingChange(UINT action, const char16_t* section);

}  // namespace platform
