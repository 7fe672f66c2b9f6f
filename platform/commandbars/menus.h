// Menus as handles: pop-up menus that a program builds item by item or loads from a menu
// resource, changes (checks, enables, renames, removes items) and shows at a point with
// TrackPopupMenu, as a pop-up window of the command bars (command_bars.h), kept whole on the
// screen.
//
// A menu is an ordered list of items: strings with a command id, separators, and pop-ups
// that open a menu of their own (a sub-menu, owned by its item: DestroyMenu and DeleteMenu
// destroy it with the item, RemoveMenu gives it back). Handles are process-wide, never
// reused, and fail with ERROR_INVALID_MENU_HANDLE once destroyed; any thread may use them,
// one call at a time per menu.
//
// Items are named by command id (MF_BYCOMMAND: the first item with the id, searched in
// order and through sub-menus depth first) or by position (MF_BYPOSITION, from 0).
#pragma once

#include <string>

#include "platform/framework/resources.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;

// Item flags beside those of menu resources (resources.h).
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_DEFAULT = 0x00001000;

// MENUITEMINFOW: which fields count (fMask), the item's type and state, its id, its
// sub-menu and its text.
constexpr UINT MIIM_STATE = 0x00000001;
constexpr UINT MIIM_ID = 0x00000002;
constexpr UINT MIIM_SUBMENU = 0x00000004;
constexpr UINT MIIM_FTYPE = 0x00000100;
constexpr UINT MIIM_STRING = 0x00000040;
constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_GRAYED = 0x00000003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

struct MENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    void* hbmpChecked;
    void* hbmpUnchecked;
    ULONG_PTR dwItemData;
    char16_t* dwTypeData;  // the text; GetMenuItemInfoW copies into it (cch units)
    UINT cch;
    void* hbmpItem;
};

// TrackPopupMenu flags: where the menu lies from its point, which buttons pick, and what
// the call gives back.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// Sent to the owner before TrackPopupMenu shows a menu (wParam: the menu, lParam: 0), so
// that it can bring the items up to date; not with TPM_NONOTIFY.
constexpr UINT WM_INITMENUPOPUP = 0x0117;

HMENU CreatePopupMenu();
// Destroys the menu and its sub-menus. FALSE with ERROR_INVALID_MENU_HANDLE.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// A menu made from the menu resource `name` (MAKEINTRESOURCEW of its id) of the module
// (null: the current resource module, then every module; see resources.h): its top-level
// items, each pop-up with its own menu. Null with ERROR_RESOURCE_NAME_NOT_FOUND.
HMENU LoadMenuW(HINSTANCE instance, const char16_t* name);

// Adds an item at the end: MF_STRING (text and the id in `item`), MF_SEPARATOR, or MF_POPUP
// (`item` is the sub-menu, which the menu then owns), with MF_GRAYED, MF_CHECKED as given.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, const char16_t* text);
// Adds an item before `item` (a position or a command; a position past the end appends).
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);
// Reads and changes the fields fMask names.
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);
// Removes an item; DeleteMenu destroys its sub-menu, RemoveMenu leaves it to the caller.
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);

int GetMenuItemCount(HMENU menu);  // -1 for a handle that is no menu
// The id of the item at a position; 0 for a separator, -1 (as UINT) for a pop-up or none.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The item's text with its marks, as given; the length without the 0 (0 when none).
int GetMenuStringW(HMENU menu, UINT item, char16_t* text, int count, UINT flags);

// MF_CHECKED or MF_UNCHECKED; returns the item's previous check state, -1 (as DWORD) when
// there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// MF_ENABLED, MF_GRAYED or MF_DISABLED; returns the previous state, -1 when there is no
// such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The item's MF_ state flags (MF_GRAYED, MF_CHECKED, MF_DEFAULT, MF_SEPARATOR, MF_POPUP);
// -1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// The one item shown in bold as the menu's default; -1 (as UINT) clears it.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);

// Shows the menu at a point (screen coordinates) for `owner` until a user picks an item or
// cancels, and answers as CommandBars::TrackPopupMenu does: the responder first, with the
// menu's resource id (0 for a menu built by calls) as the prompt's template id; TPM_RETURNCMD
// returns the command (0: cancelled), otherwise the command is posted to the owner as
// WM_COMMAND and the result is TRUE (FALSE when cancelled). The alignment flags place the
// menu on the point; TPM_RIGHTBUTTON lets the right button pick items too. FALSE with
// ERROR_INVALID_MENU_HANDLE or ERROR_INVALID_WINDOW_HANDLE.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* ignored);

}  // namespace platform
