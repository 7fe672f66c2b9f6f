// The default window procedure and window text.
#include <algorithm>

#include "platform/errors.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_help.h"
#include "platform/window/window_input.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_system.h"
#include "platform/window/window_system_menu.h"

namespace platform {

using namespace windowing;

namespace {

// Shared by WM_NCCREATE and WM_SETTEXT. A null pointer is replaced before the assignment, since
// assigning one to a string is undefined. The back end is told after the inner scope has released
// the lock.
void StoreText(HWND window, const char16_t* text) {
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        if (Window* found = FindWindowLocked(window)) {
            found->text = text != nullptr ? text : u"";
        }
    }
    TellBackendChanged(window, WindowChange::Text);
}

// Copies the text into `buffer` (at most count - 1 units and a 0); returns the units copied.
int CopyText(HWND window, char16_t* buffer, std::size_t count) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    // The zero count must be refused here: count - 1 below is unsigned and would wrap to a huge
    // limit.
    if (found == nullptr || buffer == nullptr || count == 0) {
        return 0;
    }
    // One unit is kept for the closing 0. With the text "Hello" and a count of 4, "Hel" and the 0
    // are written and 3 is returned.
    const std::size_t copied = std::min(found->text.size(), count - 1);
    std::copy_n(found->text.data(), copied, buffer);
    buffer[copied] = 0;
    return static_cast<int>(copied);
}

// Counts UTF-16 units without the closing 0, so a buffer for CopyText needs one unit more than
// this.
int TextLength(HWND window) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    return found != nullptr ? static_cast<int>(found->text.size()) : 0;
}

// The point is in screen coordinates, as WM_NCHITTEST carries it. The GET_X and GET_Y macros read
// signed 16-bit halves, so points left of or above the origin survive.
WORD HitTest(HWND window, LPARAM lParam) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    const Window* found = FindWindowLocked(window);
    return found != nullptr
               ? DefaultHitTestLocked(*found, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})
               : HTNOWHERE;
}

// The parent of a child window (null for others).
HWND ChildParent(HWND window) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    const Window* found = FindWindowLocked(window);
    return found != nullptr ? found->parent : nullptr;
}

// The background brush of the window's class (null: none).
HBRUSH ClassBrush(HWND window) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    const Window* found = FindWindowLocked(window);
    return found != nullptr && found->windowClass ? found->windowClass->info.hbrBackground
                                                  : nullptr;
}

// Decides whether the text functions below send a message or read the stored text directly. An
// unknown handle counts as not owned.
bool IsOwnWindow(HWND window) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    return found != nullptr && IsCurrentThreadWindowLocked(*found);
}

}  // namespace

// Each helper above takes the lock for its own lookup and releases it before it returns, so the
// messages sent from the cases below go out without this function holding it. Messages without a
// case answer 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            // A name in the integer-resource range is a number, not a pointer to text, and reading
            // it as a string would fail. The TRUE below lets the creation go on.
            if (create != nullptr && create->lpszName != nullptr &&
                !IS_INTRESOURCE(create->lpszName)) {
                StoreText(window, create->lpszName);
            }
            return TRUE;
        }
        case WM_CLOSE:
            // A window that wants to ask before closing handles WM_CLOSE itself and does not pass
            // it on to here.
            DestroyWindow(window);
            return 0;
        case WM_SETTEXT:
            StoreText(window, reinterpret_cast<const char16_t*>(lParam));
            return TRUE;
        case WM_GETTEXT:
            // wParam is the size of the buffer in units including the closing 0, which is how
            // GetWindowTextW passes it.
            return CopyText(window, reinterpret_cast<char16_t*>(lParam), wParam);
        case WM_GETTEXTLENGTH:
            return TextLength(window);
        case WM_SETCURSOR:
            return DefaultSetCursor(window, wParam, lParam);
        // The low four bits of wParam are masked off because the system uses them for itself:
        // 0xF012 is still SC_MOVE, 0xF010.
        case WM_SYSCOMMAND:
            // Moving and sizing by the frame belong to the desktop that draws it, which the
            // back end asks to take them over; the system menu is shown by the installed
            // shower (window_system_menu.h).
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    // Closing goes through WM_CLOSE instead of straight to DestroyWindow, so the
                    // window's own procedure can still refuse.
                    return SendMessageW(window, WM_CLOSE, 0, 0);
                case SC_MINIMIZE:
                    ShowWindow(window, SW_MINIMIZE);
                    return 0;
                case SC_MAXIMIZE:
                    ShowWindow(window, SW_SHOWMAXIMIZED);
                    return 0;
                case SC_RESTORE:
                    ShowWindow(window, SW_RESTORE);
                    return 0;
                case SC_MOVE:
                    TellBackendMoveResize(window, false);
                    return 0;
                case SC_SIZE:
                    TellBackendMoveResize(window, true);
                    return 0;
                case SC_KEYMENU:
                    // lParam holds the key pressed with Alt. The space opens the system menu;
                    // other keys are answered with 0 and do nothing here.
                    if (lParam == u' ') {
                        ShowSystemMenuOf(window);
                    }
                    return 0;
                case SC_MOUSEMENU:
                    ShowSystemMenuOf(window);
                    return 0;
                default:
                    return 0;
            }
        case WM_SETICON:
        case WM_GETICON:
            return DefaultIconMessage(window, message, wParam, lParam);
        case WM_RBUTTONUP: {
            // A right click asks for the window's context menu, at the pointer.
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The button message has client coordinates while WM_CONTEXTMENU carries screen
            // coordinates, so the point is converted before it is packed.
            ClientToScreen(window, &point);
            // Each coordinate is cut to 16 bits. A screen x of -5 travels as 0xFFFB, and a
            // receiver that uses GET_X_LPARAM gets -5 back.
            SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                         MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
            return 0;
        }
        // The 0x8000 bit of GetKeyState means the key is down. The menu key acts on release, while
        // F10 and F1 act on the press.
        case WM_KEYDOWN:
        case WM_KEYUP:
            // Shift+F10 and the menu key ask for the context menu from the keyboard, without
            // a point; F1 alone asks for help.
            if ((message == WM_KEYDOWN && wParam == static_cast<WPARAM>(VK_F10) &&
                 (GetKeyState(VK_SHIFT) & 0x8000) != 0) ||
                (message == WM_KEYUP && wParam == static_cast<WPARAM>(VK_APPS))) {
                SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                             kContextMenuFromKeyboard);
            } else if (message == WM_KEYDOWN && wParam == VK_F1 &&
                       (GetKeyState(VK_CONTROL) & 0x8000) == 0 &&
                       (GetKeyState(VK_SHIFT) & 0x8000) == 0) {
                SendHelpRequest(window);
            }
            return 0;
        case WM_CONTEXTMENU:
            // A child that shows no menu of its own leaves it to its parent.
            if (const HWND parent = ChildParent(window)) {
                // wParam still names the window first clicked, and the point needs no conversion
                // because it is relative to the screen. The climb ends at a window without a
                // parent.
                return SendMessageW(parent, message, wParam, lParam);
            }
            return 0;
        case WM_NCHITTEST:
            return HitTest(window, lParam);
        case WM_NCPAINT:
            PaintFrame(window);
            return 0;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            // A double click starts tracking as well, so the second of two quick clicks on a
            // scroll bar works like the first. The system menu answers only the single press.
            if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
                BeginScrollBarTracking(window, wParam == HTVSCROLL ? SB_VERT : SB_HORZ,
                                       POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            } else if (wParam == HTSYSMENU && message == WM_NCLBUTTONDOWN) {
                SendMessageW(window, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
            }
            return 0;
        case WM_SYSCHAR:
            return DefaultSystemChar(window, wParam);
        case WM_HELP:
            // Up to the parent of a child, or the owner of a top-level window.
            if (const HWND next = GetParent(window)) {
                // Each window that leaves WM_HELP to this default passes it one step further,
                // until GetParent finds nobody.
                return SendMessageW(next, message, wParam, lParam);
            }
            return 0;
        case WM_MOUSEWHEEL:
            // A child that does not scroll passes the wheel to its parent.
            if (const HWND parent = ChildParent(window)) {
                // The wheel position is in screen coordinates, unlike that of other mouse
                // messages, so lParam can go to the parent unchanged.
                return SendMessageW(parent, message, wParam, lParam);
            }
            return 0;
        case WM_ERASEBKGND:
            // wParam is the device context to fill. The brush is looked up first, under a lock
            // that ClassBrush has released by the time FillBackground runs.
            return FillBackground(window, reinterpret_cast<HDC>(wParam), ClassBrush(window));
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(
                DefaultControlColors(reinterpret_cast<HDC>(wParam), message));
        case WM_PAINT: {
            // Even with nothing to draw, the BeginPaint and EndPaint pair is needed: it clears the
            // update region, and without it WM_PAINT would keep coming back.
            PAINTSTRUCT paint{};
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        default:
            return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    // Lets a subclassing procedure forward to a previous procedure that may be null; the message
    // then counts as answered with 0.
    if (procedure == nullptr) {
        return 0;
    }
    return procedure(window, message, wParam, lParam);
}

BOOL SetWindowTextW(HWND window, const char16_t* text) {
    // The text itself is stored by whoever handles WM_SETTEXT, so a window procedure can see or
    // change it before DefWindowProcW keeps it.
    if (!IsWindow(window)) {
        return FALSE;
    }
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, char16_t* text, int count) {
    if (text == nullptr || count <= 0) {
        return 0;
    }
    // The buffer holds a terminated string from here on, even if the window is unknown or its
    // procedure ignores WM_GETTEXT.
    text[0] = 0;
    // A window of the calling thread is asked by message, so its procedure can supply its own
    // text. For other windows the stored text is copied, without running their procedures.
    if (IsOwnWindow(window)) {
        return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(count),
                                             reinterpret_cast<LPARAM>(text)));
    }
    return CopyText(window, text, static_cast<std::size_t>(count));
}

int GetWindowTextLengthW(HWND window) {
    // Makes the same choice as GetWindowTextW, so the length and the text come from the same
    // source.
    if (IsOwnWindow(window)) {
        return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    }
    return TextLength(window);
}

}  // namespace platform
