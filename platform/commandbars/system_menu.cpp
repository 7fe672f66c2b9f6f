// The window's system menu: its copy per window, its standard items kept in step with the
// window's state, and showing it.
#include "platform/commandbars/system_menu.h"

#include <map>
#include <mutex>

#include "platform/commandbars/menus.h"
#include "platform/errors.h"
#include "platform/process_id.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_system_menu.h"

namespace platform {
namespace {

// Maps a window to the handle of its own menu. This lock is taken before the menu table's lock,
// which the menu calls made under it acquire; keep that order.
struct SystemMenus {
    std::mutex lock;
    std::map<HWND, HMENU> copies;
};

SystemMenus& Copies() {
    static SystemMenus* copies = new SystemMenus;
    return *copies;
}

// Drops the copies of destroyed windows (called with the table locked).
void DropCopiesOfDestroyedWindowsLocked(SystemMenus& menus) {
    // The erase returns the next entry, so the loop advances itself only when it keeps one.
    for (auto entry = menus.copies.begin(); entry != menus.copies.end();) {
        if (IsWindow(entry->first) == FALSE) {
            DestroyMenu(entry->second);
            entry = menus.copies.erase(entry);
        } else {
            ++entry;
        }
    }
}

HMENU StandardItems() {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, SC_RESTORE, u"&Restore");
    AppendMenuW(menu, MF_STRING, SC_MOVE, u"&Move");
    AppendMenuW(menu, MF_STRING, SC_SIZE, u"&Size");
    AppendMenuW(menu, MF_STRING, SC_MINIMIZE, u"Mi&nimize");
    AppendMenuW(menu, MF_STRING, SC_MAXIMIZE, u"Ma&ximize");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, SC_CLOSE, u"&Close\tAlt+F4");
    // The default is found by command, so this must follow the append of SC_CLOSE.
    SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
    return menu;
}

// A maximised window gets Restore, and Minimize if it has the box; Move, Size and Maximize are
// grayed. A minimised one gets Restore and Move, and Maximize if it has the box. Close is not
// touched, so a program's own change to it stays.
void EnableStandardItems(HWND window, HMENU menu) {
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const bool minimised = IsIconic(window) != FALSE;
    const bool maximised = IsZoomed(window) != FALSE;
    const struct {
        WPARAM command;
        bool enabled;
    } items[] = {
        {SC_RESTORE, minimised || maximised},
        {SC_MOVE, !maximised},
        {SC_SIZE, (style & WS_THICKFRAME) != 0 && !minimised && !maximised},
        {SC_MINIMIZE, (style & WS_MINIMIZEBOX) != 0 && !minimised},
        {SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) != 0 && !maximised},
    };
    for (const auto& item : items) {
        EnableMenuItem(menu, static_cast<UINT>(item.command),
                       MF_BYCOMMAND | (item.enabled ? MF_ENABLED : MF_GRAYED));
    }
}

}  // namespace

HMENU GetSystemMenu(HWND window, BOOL revert) {
    InstallSystemMenu();
    SystemMenus& menus = Copies();
    std::lock_guard guard(menus.lock);
    // Done on each call, even one that then fails, so menus of windows that are gone do not pile
    // up.
    DropCopiesOfDestroyedWindowsLocked(menus);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (IsWindow(window) == FALSE || process != GetCurrentProcessId()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const auto found = menus.copies.find(window);
    // Reverting only forgets the copy and returns null without setting an error; the next call
    // without `revert` builds the standard items anew.
    if (revert != FALSE) {
        if (found != menus.copies.end()) {
            DestroyMenu(found->second);
            menus.copies.erase(found);
        }
        return nullptr;
    }
    if (found != menus.copies.end()) {
        return found->second;
    }
    return menus.copies.emplace(window, StandardItems()).first->second;
}

void ShowSystemMenu(HWND window, POINT at) {
    HMENU menu = GetSystemMenu(window, FALSE);
    if (menu == nullptr) {
        return;
    }
    // Comes before the message, so that the window's handler has the last word on each item's
    // state.
    EnableStandardItems(window, menu);
    // Sent here with TRUE in the high word of lParam, where TrackPopupMenu would send 0;
    // TPM_NONOTIFY below prevents a second message.
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
    const int choice =
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x,
                       at.y, 0, window, nullptr);
    // 0 means cancelled. The window is checked again because it may have been destroyed while the
    // menu was open.
    if (choice != 0 && IsWindow(window) != FALSE) {
        PostMessageW(window, WM_SYSCOMMAND, static_cast<WPARAM>(choice),
                     MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    }
}

// Repeated calls set the same function again, so GetSystemMenu can call it each time.
void InstallSystemMenu() {
    SetSystemMenuShower(&ShowSystemMenu);
}

}  // namespace platform
