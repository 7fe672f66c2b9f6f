// The combo box control ("ComboBox"): a list of strings with one selected, shown through an
// edit field (CBS_SIMPLE with the list always shown below it, CBS_DROPDOWN with the list
// dropped on demand) or through a field that only shows the selection (CBS_DROPDOWNLIST).
//
// The list drops on a click of the field's button (anywhere on a drop-down list), F4 or
// Alt+Down, with CBN_DROPDOWN first; a click on an item of the dropped list, or Enter,
// selects and closes it (CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP); Escape closes it
// with CBN_SELENDCANCEL. Up and Down move the selection while the list is closed, with
// CBN_SELCHANGE. Typing in the edit field reports CBN_EDITUPDATE and CBN_EDITCHANGE. The
// program's changes (CB_SETCURSEL) report nothing.
//
// The dropped list shows up to 8 items (as far as the height the combo box was made with
// allows) and scrolls to the others with the wheel and to keep the selection shown; WS_VSCROLL
// given to the combo box is the dropped list's: it shows a scroll bar there while the items
// do not fit, and the field never has one.
#pragma once

#include <string>

#include "platform/framework/dialog_controls.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;

constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr LRESULT CB_ERR = -1;

constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_EDITUPDATE = 6;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr UINT CBN_SELENDOK = 9;
constexpr UINT CBN_SELENDCANCEL = 10;

// The id of a combo box's edit field.
constexpr UINT kComboEditId = 1001;

// The text of a combo box's item; empty for an index that names no item.
std::u16string ComboItemText(HWND combo, int index);
// The text of the selected item; empty when none is selected.
std::u16string SelectedComboText(HWND combo);

namespace controls {
LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace controls

}  // namespace platform
