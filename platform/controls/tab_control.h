// The tab control ("SysTabControl32"): a row of tabs with one selected. A click on a tab,
// or Left and Right, asks TCN_SELCHANGING (TRUE refuses) and then reports TCN_SELCHANGE;
// TCM_SETCURSEL changes the selection without a word. TCM_ADJUSTRECT converts between the
// control's rectangle and the display area under the tabs. A click takes the focus, unless
// TCS_FOCUSNEVER.
//
// A tab shows its image of the control's image list (TCM_SETIMAGELIST) left of its text, and
// is as wide as both with some room, at least the minimum tab width (TCM_SETMINTABWIDTH, 0 at
// first; -1 brings that back). A highlighted tab (TCM_HIGHLIGHTITEM, the TCIS_HIGHLIGHTED
// state) shows in the highlight colour. With TCS_EX_FLATSEPARATORS a line parts the tabs.
//
// When the tabs do not fit, the control shows arrows at its right end (an up-down control,
// "msctls_updown32", made the first time; hidden while the tabs fit) that scroll them a tab
// at a time: its position is the first tab shown, and WM_HSCROLL with SB_THUMBPOSITION and a
// position in the high word, from the arrows or from anyone, scrolls there. A tab that
// becomes the selection is scrolled into view.
//
// With TCS_TOOLTIPS the control keeps a tooltip control (TCM_GETTOOLTIPS) with a tool per
// tab (uId: the tab's index); its TTN_GETDISPINFOW is passed on to the parent. Over no tab
// (WM_NCHITTEST), the control lets the mouse through to the window beneath
// (HTTRANSPARENT).
#pragma once

#include "platform/controls/common_controls.h"
#include "platform/drawing/image_lists.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr DWORD TCS_TOOLTIPS = 0x4000;
constexpr DWORD TCS_FOCUSNEVER = 0x8000;
constexpr DWORD TCS_EX_FLATSEPARATORS = 0x00000001;

constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
constexpr UINT TCM_GETTOOLTIPS = TCM_FIRST + 45;
constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47;
constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;
constexpr UINT TCM_SETMINTABWIDTH = TCM_FIRST + 49;
constexpr UINT TCM_HIGHLIGHTITEM = TCM_FIRST + 51;
constexpr UINT TCM_SETEXTENDEDSTYLE = TCM_FIRST + 52;
constexpr UINT TCM_GETEXTENDEDSTYLE = TCM_FIRST + 53;
constexpr UINT TCM_GETITEMW = TCM_FIRST + 60;
constexpr UINT TCM_SETITEMW = TCM_FIRST + 61;
constexpr UINT TCM_INSERTITEMW = TCM_FIRST + 62;

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;
constexpr UINT TCIF_STATE = 0x0010;

constexpr DWORD TCIS_BUTTONPRESSED = 0x0001;
constexpr DWORD TCIS_HIGHLIGHTED = 0x0002;

constexpr UINT TCHT_NOWHERE = 0x0001;
constexpr UINT TCHT_ONITEM = 0x0006;

constexpr UINT TCN_FIRST = 0U - 550U;
constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

struct TCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    char16_t* pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

struct TCHITTESTINFO {
    POINT pt;
    UINT flags;
};

namespace controls {
LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace controls

}  // namespace platform
