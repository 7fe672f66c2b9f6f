// The header control ("SysHeader32"): a row of column titles with widths. A click on a
// title (HDS_BUTTONS) reports HDN_ITEMCLICKW; dragging the divider at a title's right edge
// reports HDN_BEGINTRACKW (TRUE refuses), HDN_TRACKW while it moves, and at the release
// the new width through HDN_ITEMCHANGINGW (TRUE refuses), HDN_ITEMCHANGEDW and
// HDN_ENDTRACKW; a double click on a divider reports HDN_DIVIDERDBLCLICKW.
#pragma once

#include "platform/controls/common_controls.h"
#include "platform/framework/resource_images.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr DWORD HDS_BUTTONS = 0x0002;

constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
constexpr UINT HDM_INSERTITEMW = HDM_FIRST + 10;
constexpr UINT HDM_GETITEMW = HDM_FIRST + 11;
constexpr UINT HDM_SETITEMW = HDM_FIRST + 12;

constexpr UINT HDI_WIDTH = 0x0001;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;

constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_STRING = 0x4000;

constexpr UINT HHT_NOWHERE = 0x0001;
constexpr UINT HHT_ONHEADER = 0x0002;
constexpr UINT HHT_ONDIVIDER = 0x0004;

constexpr UINT HDN_FIRST = 0U - 300U;
constexpr UINT HDN_ITEMCHANGINGW = HDN_FIRST - 20;
constexpr UINT HDN_ITEMCHANGEDW = HDN_FIRST - 21;
constexpr UINT HDN_ITEMCLICKW = HDN_FIRST - 22;
constexpr UINT HDN_DIVIDERDBLCLICKW = HDN_FIRST - 25;
constexpr UINT HDN_BEGINTRACKW = HDN_FIRST - 26;
constexpr UINT HDN_ENDTRACKW = HDN_FIRST - 27;
constexpr UINT HDN_TRACKW = HDN_FIRST - 28;

struct HDITEMW {
    UINT mask;
    int cxy;
    char16_t* pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};

struct HDHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
};

struct NMHEADERW {
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEMW* pitem;
};

namespace controls {
LRESULT HeaderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace controls

}  // namespace platform
